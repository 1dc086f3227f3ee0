// Report photos: attached as a JPEG data URL inside the JSON body, once per
// request key (a retry of an attachment whose answer was lost gets the photo
// it already made), listed 50 at a time newest first, downloaded as the image.
import { HttpError, created } from "../../http.mjs";
import { scoped } from "../../access.mjs";
import { recordHistory } from "../../history.mjs";
import { t, unprocessable } from "../../validation.mjs";
import { findReport, isReadOnlyProject, publicPhoto } from "./fieldFormRecords.mjs";
import { maySeeProject, requireVisibleProject } from "../../shared/projectAccess.mjs";
import { PROJECTS } from "../../store/seed/projects.mjs";
import { jpegFrameSize, isJpeg } from "../../shared/jpeg.mjs";
import { REPORT_PHOTOS } from "../../store/seed/formSchedules.mjs";
import { FORMS_AREA } from "../../shared/fieldReports.mjs";

export const JPEG_DATA_URL_PREFIX = "data:image/jpeg;base64,";
export const MAX_PHOTO_URL_CHARS = 7_000_000;
const PHOTO_PAGE = 50;
const BASE64 = /^[A-Za-z0-9+/]+={0,2}$/;

const ATTACHMENT = {
  file_url: t.string({ required: true, max: MAX_PHOTO_URL_CHARS }),
  caption: t.string({ trim: true, max: 500, default: "" }),
  request_key: t.string({ required: true, trim: true, min: 1, max: 100 }),
};

/** The JPEG bytes of a data URL; a 422 when it is anything else. */
function jpegBytes(fileUrl) {
  const refuse = (msg) => unprocessable(["body", "file_url"], msg);
  if (!fileUrl.startsWith(JPEG_DATA_URL_PREFIX)) throw refuse("Photos are uploaded as JPEG images.");
  const text = fileUrl.slice(JPEG_DATA_URL_PREFIX.length);
  if (text.length % 4 !== 0 || !BASE64.test(text)) throw refuse("The photo data is damaged. Choose the photo again.");
  const bytes = Buffer.from(text, "base64");
  if (!isJpeg(bytes)) throw refuse("The photo is not a readable JPEG image.");
  return bytes;
}

const byNewest = (left, right) =>
  left.created_at < right.created_at ? 1 : left.created_at > right.created_at ? -1 : right.id - left.id;

export function photoFileName(photo) {
  return `project-${photo.project_id}-photo-${photo.id}${photo.media_type === "image/png" ? ".png" : ".jpg"}`;
}

export const routes = [
  {
    method: "POST",
    path: "/field-forms/reports/:reportId/photos",
    ...FORMS_AREA,
    body: ATTACHMENT,
    handler(context) {
      const { store, customer, input } = context;
      const report = findReport(context, context.params.reportId);
      const photos = store.table(REPORT_PHOTOS);
      const repeated = scoped(photos, customer).find((photo) => photo.request_key === input.request_key);
      if (repeated) {
        if (repeated.report_id !== report.id) throw new HttpError(409, "This request key belongs to another report's photo.");
        return created(publicPhoto(repeated));
      }
      if (report.status === "submitted")
        throw new HttpError(409, "This report was already submitted and can no longer be changed.");
      const project = requireVisibleProject(context, report.project_id);
      if (isReadOnlyProject(project)) throw new HttpError(403, "Reports of a completed or archived project are read-only.");
      const data = jpegBytes(input.file_url);
      const photo = photos.insert({
        customer_id: customer.id,
        project_id: report.project_id,
        report_id: report.id,
        caption: input.caption,
        media_type: "image/jpeg",
        created_at: store.now().toISOString(),
        request_key: input.request_key,
        data,
        ...jpegFrameSize(data),
      });
      recordHistory(context, {
        eventType: "update",
        objectType: "project",
        record: project,
        summary: `Photo added to a field report: ${report.definition.title}`,
      });
      return created(publicPhoto(photo));
    },
  },
  {
    method: "GET",
    path: "/field-forms/projects/:projectId/photos",
    role: "employee",
    area: "projects",
    query: { offset: t.integer({ min: 0, default: 0 }), report_id: t.integer({ min: 1 }) },
    handler(context) {
      const { store, customer, params, queryInput } = context;
      const project = requireVisibleProject(context, params.projectId);
      return scoped(store.table(REPORT_PHOTOS), customer)
        .filter((photo) => photo.project_id === project.id)
        .filter((photo) => queryInput.report_id === undefined || photo.report_id === queryInput.report_id)
        .sort(byNewest)
        .slice(queryInput.offset, queryInput.offset + PHOTO_PAGE)
        .map(publicPhoto);
    },
  },
  {
    method: "GET",
    path: "/field-forms/photos/:photoId/download",
    role: "employee",
    area: "projects",
    handler(context) {
      const { store, customer, params, res } = context;
      const photo = store.table(REPORT_PHOTOS).get(params.photoId);
      const project = photo && store.table(PROJECTS).get(photo.project_id);
      if (!photo || !project || !maySeeProject(store, customer, context.user, project))
        throw new HttpError(404, "Photo not found.");
      res.writeHead(200, {
        "Content-Type": photo.media_type,
        "Content-Length": photo.data.length,
        "Content-Disposition": `attachment; filename="${photoFileName(photo)}"`,
        "Access-Control-Allow-Origin": "*",
      });
      res.end(photo.data);
    },
  },
];
