/** Shared pieces every page can take from the entry module. */
export { Dialog, type DialogProps } from "./Dialog";
export { ConfirmDialog, useConfirmation, type ConfirmDialogProps, type ConfirmOptions } from "./ConfirmDialog";
export { PageHeader, type PageHeaderProps } from "./PageHeader";
export { PageFrame, type PageFrameProps } from "./PageFrame";
export { UndoProvider } from "./UndoProvider";
export { useUndo, DEFAULT_UNDO_TIMEOUT_MS, MAX_UNDO_ENTRIES, type RegisterUndoOptions, type UndoContextValue } from "../lib/undo";
export { saveBlobToDevice, type SaveBlobResult } from "../lib/saveBlobToDevice";
