/**
 * The personal workspace's one write. The answer is the stored record and
 * replaces the cached one at once; the pages that show the workspace's name
 * and colour read their lists again.
 */
import { businessKeys } from "@/records/businesses";
import { calendarKeys } from "@/records/calendar";
import { writeOptions } from "@/records/resourceWrite";
import { updatePersonalWorkspace, type PersonalWorkspace, type personalWorkspaceKeys } from "./personalWorkspace";

export interface PersonalWorkspaceSave {
  values: PersonalWorkspace;
  /** The reader's key, which holds the token the record belongs to. */
  queryKey: ReturnType<typeof personalWorkspaceKeys.ofToken>;
}

export const personalWorkspaceWrites = {
  save: writeOptions({
    write: ({ values }: PersonalWorkspaceSave) => updatePersonalWorkspace(values),
    failureText: "Personal settings could not load. Close and try again.",
    storeAnswer: (queryClient, saved, { queryKey }) => queryClient.setQueryData(queryKey, saved),
    refreshes: [calendarKeys.all, businessKeys.all, ["contacts"]],
  }),
};
