// Which folder dialog is open, the saving flag and dialog error they share,
// and what each success does to the page.
import { useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import {
  createDocumentFolder,
  deleteDocumentFolder,
  renameDocumentFolder,
  setDocumentFolderAccess,
  type DocumentFolder,
  type OpenFolder,
} from "../api/documentsApi";
import { invalidateDocumentLists } from "./useDocumentActions";

export type FolderDialogState =
  | { kind: "add" }
  | { kind: "rename"; folder: DocumentFolder }
  | { kind: "delete"; folder: DocumentFolder }
  | { kind: "access"; folder: DocumentFolder }
  | null;

export function useFolderDialogs(openFolder: OpenFolder, openEntry: (folderId: OpenFolder) => void) {
  const queryClient = useQueryClient();
  const [dialog, setDialog] = useState<FolderDialogState>(null);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");

  const open = (next: FolderDialogState) => {
    setError("");
    setDialog(next);
  };

  async function run(action: () => Promise<void>, fallback: string, refreshOnFailure = false) {
    if (saving) return;
    setSaving(true);
    setError("");
    try {
      await action();
      setDialog(null);
      void invalidateDocumentLists(queryClient);
    } catch (failure) {
      setError((failure instanceof Error && failure.message) || fallback);
      // A refused deletion usually means the folder changed: the next opening shows the fresh count.
      if (refreshOnFailure) void invalidateDocumentLists(queryClient);
    } finally {
      setSaving(false);
    }
  }

  const saveName = (name: string) =>
    run(async () => {
      const saved =
        dialog?.kind === "rename" ? await renameDocumentFolder(dialog.folder.id, name) : await createDocumentFolder(name);
      openEntry(saved.id);
    }, "Unable to save folder.");

  const deleteFolder = (folder: DocumentFolder, deleteContents: boolean) =>
    run(
      async () => {
        await deleteDocumentFolder(folder, deleteContents);
        if (openFolder === folder.id) openEntry(null);
      },
      "Unable to delete folder.",
      true,
    );

  const saveAccess = (folder: DocumentFolder, ids: number[] | null) =>
    run(() => setDocumentFolderAccess(folder.id, ids), "Unable to save access.");

  return { dialog, saving, error, open, close: () => !saving && setDialog(null), saveName, deleteFolder, saveAccess };
}
