/** The report editor module: the editor, the photo gallery and card, and photo preparation. */
export { ReportEditor, type ReportEditorProps } from "./reports/ReportEditor";
export { ProjectPhotos, type ProjectPhotosProps } from "./reports/ProjectPhotos";
export { ProjectPhotoCard } from "./reports/ProjectPhotoCard";
export { preparePhoto } from "./lib/preparePhoto";
export type { PendingPhoto } from "./api/fieldFormWrites";
export type { FieldReport } from "./api/fieldFormsApi";
