import type { ReportPhoto } from "../api/fieldFormsApi";

/** The name a photo is saved under: project-12-photo-7.jpg (.png for a PNG). */
export function photoFileName(photo: Pick<ReportPhoto, "id" | "project_id" | "media_type">): string {
  return `project-${photo.project_id}-photo-${photo.id}${photo.media_type === "image/png" ? ".png" : ".jpg"}`;
}
