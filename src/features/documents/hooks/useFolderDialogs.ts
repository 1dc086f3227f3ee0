// Which folder dialog is open, the writes behind them with the saving state
// and dialog error they share, and what each success does to the page.
import { useState } from "react";
import { useResourceWrite } from "@/records/resourceWrite";
import { documentWrites } from "../api/documentWrites";
import type { DocumentFolder, OpenFolder } from "../api/documentsApi";

export type FolderDialogState =
  | { kind: "add" }
  | { kind: "rename"; folder: DocumentFolder }
  | { kind: "delete"; folder: DocumentFolder }
  | { kind: "access"; folder: DocumentFolder }
  | null;

export function useFolderDialogs(openFolder: OpenFolder, openEntry: (folderId: OpenFolder) => void) {
  const [dialog, setDialog] = useState<FolderDialogState>(null);
  const nameSave = useResourceWrite(documentWrites.saveFolderName, {
    onSuccess: (saved) => {
      openEntry(saved.id);
      setDialog(null);
    },
  });
  const deletion = useResourceWrite(documentWrites.deleteFolder, {
    onSuccess: (_answer, { folder }) => {
      if (openFolder === folder.id) openEntry(null);
      setDialog(null);
    },
  });
  const accessSave = useResourceWrite(documentWrites.saveFolderAccess, { onSuccess: () => setDialog(null) });
  const writes = [nameSave, deletion, accessSave];
  const saving = writes.some((write) => write.isPending);

  const open = (next: FolderDialogState) => {
    for (const write of writes) write.clearError();
    setDialog(next);
  };

  const saveName = (name: string) => {
    if (!saving) void nameSave.run({ folderId: dialog?.kind === "rename" ? dialog.folder.id : null, name });
  };

  const deleteFolder = (folder: DocumentFolder, deleteContents: boolean) => {
    if (!saving) void deletion.run({ folder, deleteContents });
  };

  const saveAccess = (folder: DocumentFolder, ids: number[] | null) => {
    if (!saving) void accessSave.run({ folderId: folder.id, allowedUserIds: ids });
  };

  return {
    dialog,
    saving,
    error: nameSave.error ?? deletion.error ?? accessSave.error ?? "",
    open,
    close: () => !saving && setDialog(null),
    saveName,
    deleteFolder,
    saveAccess,
  };
}
