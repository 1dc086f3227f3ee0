// A listed document or folder the service no longer shows the user leaves
// every cached list at once (the lists are read again), the page leaves a
// folder it can no longer open, and the user is told that the access changed.
import { useQueryClient } from "@tanstack/react-query";
import { dropFromCachedLists } from "@/lib/cachedLists";
import { currentUserKeys } from "@/lib/currentUser";
import { documentKeys, type Document, type DocumentFolder, type OpenFolder } from "../api/documentsApi";
import { documentAccessChanged, folderAccessChanged, isNoLongerShown, isRefused } from "../lib/accessChanged";
import { refreshReads } from "@/records/resourceWrite";
import { DOCUMENT_LISTS } from "../api/documentWrites";

interface LostAccessOptions {
  openFolder: OpenFolder;
  openEntry: (folderId: OpenFolder) => void;
  setErrorText: (text: string) => void;
}

export function useLostAccess({ openFolder, openEntry, setErrorText }: LostAccessOptions) {
  const queryClient = useQueryClient();

  /** Reads the user's rights again, so that what they no longer allow goes from the page. */
  const refreshRights = () => void queryClient.invalidateQueries({ queryKey: currentUserKeys.all });

  function folderLost(folder: Pick<DocumentFolder, "id" | "name">) {
    void dropFromCachedLists<DocumentFolder>(queryClient, documentKeys.folders, (entry) => entry.id === folder.id);
    void dropFromCachedLists<Document>(queryClient, documentKeys.all, (document) => document.folder_id === folder.id);
    if (openFolder === folder.id) openEntry(null);
    setErrorText(folderAccessChanged(folder.name));
  }

  /**
   * What a failed request on a listed document says when the user's access changed (one no longer shown
   * leaves the lists), or null for the failure's own text.
   */
  function explainDocumentFailure(document: Pick<Document, "id" | "title">, failure: unknown): string | null {
    if (isNoLongerShown(failure)) {
      void dropFromCachedLists<Document>(queryClient, documentKeys.all, (entry) => entry.id === document.id);
      // The folder counts change with it.
      void queryClient.invalidateQueries({ queryKey: documentKeys.folders });
      return documentAccessChanged(document.title);
    }
    if (isRefused(failure)) {
      refreshRights();
      void refreshReads(queryClient, DOCUMENT_LISTS);
    }
    return null;
  }

  return { folderLost, explainDocumentFailure, refreshRights };
}
