/**
 * The field forms' writes: a report's answers saved or submitted, a photo
 * attached to a report, a form saved or deleted, and a form assigned.
 */
import type { QueryClient } from "@tanstack/react-query";
import { writeOptions } from "@/records/resourceWrite";
import { preparePhoto } from "../lib/preparePhoto";
import type { FormSave } from "../lib/formDraft";
import {
  attachPhoto,
  createSchedule,
  createTemplate,
  deleteTemplate,
  fieldFormKeys,
  saveReport,
  updateTemplate,
  type FieldReport,
  type FormTemplate,
  type NewSchedule,
  type ReportAnswer,
  type ReportPhoto,
} from "./fieldFormsApi";

/** A photo chosen and not yet attached: one request key and one prepared upload for every retry. */
export interface PendingPhoto {
  file: File;
  caption: string;
  requestKey: string;
  fileUrl?: string;
}

export interface ReportSave {
  reportId: number;
  body: { version: unknown; answers: Record<string, ReportAnswer>; submit: boolean };
}

export interface PhotoAttachment {
  report: Pick<FieldReport, "id" | "project_id">;
  photo: PendingPhoto;
}

async function attachPending({ report, photo }: PhotoAttachment): Promise<ReportPhoto> {
  // Prepared once and kept on the pending photo, so that a retry sends the same data under the same key.
  photo.fileUrl ??= await preparePhoto(photo.file);
  return attachPhoto(report.id, { file_url: photo.fileUrl, caption: photo.caption, request_key: photo.requestKey });
}

/** The new photo heads the report's first cached page before the project's pages are read again. */
function storeAttachedPhoto(queryClient: QueryClient, photo: ReportPhoto, { report }: PhotoAttachment) {
  queryClient.setQueryData<ReportPhoto[]>(fieldFormKeys.photoPage(report.project_id, report.id, 0), (photos = []) => [
    photo,
    ...photos.filter((entry) => entry.id !== photo.id),
  ]);
}

function saveForm({ businessId, save }: { businessId: number; save: FormSave }): Promise<void> {
  return save.method === "PUT" ? updateTemplate(save.templateId, save.body) : createTemplate(businessId, save.body);
}

export const fieldFormWrites = {
  saveReport: writeOptions({
    write: ({ reportId, body }: ReportSave) => saveReport(reportId, body),
    failureText: "Unable to save report.",
    refreshes: [fieldFormKeys.reports],
  }),
  attachPhoto: writeOptions({
    write: attachPending,
    failureText: "Photo attachment failed.",
    storeAnswer: storeAttachedPhoto,
    refreshes: ({ report }) => [fieldFormKeys.projectPhotos(report.project_id)],
  }),
  saveForm: writeOptions({
    write: saveForm,
    failureText: "Unable to save form.",
    refreshes: ({ businessId }) => [fieldFormKeys.templates(businessId)],
  }),
  deleteForm: writeOptions({
    write: ({ businessId, template }: { businessId: number; template: FormTemplate }) => deleteTemplate(businessId, template),
    failureText: "Unable to delete form.",
    refreshes: ({ businessId }) => [fieldFormKeys.templates(businessId), fieldFormKeys.businessSchedules(businessId)],
  }),
  assignForm: writeOptions({
    // The same request key goes with a retry, so the service makes the schedule once.
    write: (schedule: NewSchedule) => createSchedule(schedule),
    failureText: "Unable to assign form.",
    refreshes: [fieldFormKeys.reports, fieldFormKeys.allSchedules, fieldFormKeys.allTemplates],
  }),
};
