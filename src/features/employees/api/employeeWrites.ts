/**
 * The employees page's writes, each refreshing what its change reaches: the
 * user list, their permissions and business access, the chat people, the
 * signed-in user and the timekeeping lists (employeeKeys.ts).
 */
import { getProjectAssignments, projectKeys, setProjectAssignments } from "@/records/projects";
import { setChatPermission } from "@/records/chatPeople";
import { timekeepingKeys } from "@/records/timekeeping";
import {
  createWorkspaceUser,
  deleteWorkspaceUser,
  setUserActive,
  setUserBusinessAccess,
  setUserName,
  setUserPermissions,
  setUserRole,
  workspaceUserKeys,
  type NewUserRole,
  type NewWorkspaceUser,
  type PermissionOverrides,
} from "@/records/workspaceUsers";
import { writeOptions } from "@/records/resourceWrite";
import { readFileAsDataUrl } from "../lib/paperworkRules";
import { REQUEST_FAILED_MESSAGE } from "@/lib/api";
import { saveProjectChoices, type ProjectChoices } from "../lib/projectChoices";
import {
  afterBusinessAccessChange,
  afterDirectMessageChange,
  afterNameChange,
  afterPermissionsChange,
  afterRoleChange,
} from "./employeeKeys";
import { employeeProjectKeys } from "./employeeProjects";
import {
  deletePaperwork,
  employeeRecordKeys,
  saveEmployeeContact,
  uploadPaperwork,
  type DocumentType,
  type EmployeeContact,
} from "./employeeRecordApi";

const ASSIGNMENT_STORE = { read: getProjectAssignments, write: setProjectAssignments };

export const employeeWrites = {
  create: writeOptions({
    write: (user: NewWorkspaceUser) => createWorkspaceUser(user),
    failureText: "The user could not be created.",
    refreshes: [workspaceUserKeys.all],
  }),
  rename: writeOptions({
    write: ({ userId, name }: { userId: string; name: string }) => setUserName(userId, name),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: afterNameChange(),
  }),
  changeRole: writeOptions({
    write: ({ userId, role }: { userId: string; role: NewUserRole }) => setUserRole(userId, role),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: ({ userId }) => afterRoleChange(userId),
  }),
  setActive: writeOptions({
    write: ({ userId, active }: { userId: string; active: boolean }) => setUserActive(userId, active),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: [workspaceUserKeys.all],
  }),
  remove: writeOptions({
    write: (userId: string) => deleteWorkspaceUser(userId),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: [workspaceUserKeys.all],
  }),
  setPermissions: writeOptions({
    write: ({ userId, overrides }: { userId: string; overrides: PermissionOverrides }) => setUserPermissions(userId, overrides),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: ({ userId }) => afterPermissionsChange(userId),
  }),
  setBusinessAccess: writeOptions({
    write: ({ userId, primary, additional }: { userId: string; primary: number; additional: number[] }) =>
      setUserBusinessAccess(userId, primary, additional),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: ({ userId }) => afterBusinessAccessChange(userId),
  }),
  setDirectMessages: writeOptions({
    write: ({ tenantUserId, businessId, allowed }: { tenantUserId: number; businessId: number; allowed: boolean }) =>
      setChatPermission(tenantUserId, businessId, allowed),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: afterDirectMessageChange(),
  }),
  /** One request per changed project; a failure leaves the earlier ones written. */
  assignProjects: writeOptions({
    write: ({ userId, choices }: { userId: string; choices: ProjectChoices }) =>
      saveProjectChoices(choices, userId, ASSIGNMENT_STORE),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: [employeeProjectKeys.all, timekeepingKeys.all, projectKeys.all],
  }),
  saveContact: writeOptions({
    write: ({ userId, contact }: { userId: string; contact: EmployeeContact }) => saveEmployeeContact(userId, contact),
    failureText: REQUEST_FAILED_MESSAGE,
    storeAnswer: (queryClient, answer, { userId }) => queryClient.setQueryData(employeeRecordKeys.contact(userId), answer),
  }),
  /** Reads the chosen file, then sends it. */
  uploadPaperwork: writeOptions({
    write: async ({ userId, documentType, file }: { userId: string; documentType: DocumentType; file: File }) =>
      uploadPaperwork(userId, { document_type: documentType, filename: file.name, file_url: await readFileAsDataUrl(file) }),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: ({ userId }) => [employeeRecordKeys.paperwork(userId)],
  }),
  deletePaperwork: writeOptions({
    write: ({ userId, documentId }: { userId: string; documentId: number }) => deletePaperwork(userId, documentId),
    failureText: REQUEST_FAILED_MESSAGE,
    refreshes: ({ userId }) => [employeeRecordKeys.paperwork(userId)],
  }),
};
