// The company documents page: folders on the left, one page of documents on
// the right; administrators upload and delete, the download right saves files.
import { useEffect, useMemo, useRef, useState } from "react";
import { FolderLock, Pencil, Trash2, Upload, X } from "lucide-react";
import { PageFrame } from "@/components/PageFrame";
import { useConfirmation } from "@/components/ConfirmDialog";
import { ErrorNotice, Notice, formButtonClass, formPanelClass, primaryButtonClass } from "@/components/form";
import { useCurrentUser } from "@/lib/currentUser";
import { errorText } from "@/lib/errorText";
import { useResourceWrite } from "@/records/resourceWrite";
import { documentWrites } from "./api/documentWrites";
import { DOCUMENT_PAGE_SIZE, useDocumentFolders, type Document, type OpenFolder } from "./api/documentsApi";
import { useDocumentActions } from "./hooks/useDocumentActions";
import { FolderColumn } from "./components/FolderColumn";
import { UploadForm } from "./components/UploadForm";
import { DocumentList, DocumentRowIcons, type DocumentRights } from "./components/DocumentList";
import { DocumentPager } from "./components/DocumentPager";
import { DocumentViewer } from "./viewer/DocumentViewer";
import { usePdfRendererWarmUp } from "./viewer/usePdfRendererWarmUp";
import { DeleteFolderDialog, FolderAccessDialog, FolderDialog } from "./components/FolderDialogs";
import { useFolderDialogs } from "./hooks/useFolderDialogs";
import { useDocumentMoves } from "./hooks/useDocumentMoves";
import { useDocumentPageLists } from "./hooks/useDocumentPageLists";
import { useLostAccess } from "./hooks/useLostAccess";
import { isNoLongerShown } from "./lib/accessChanged";
import { DROP_TARGET_ATTRIBUTE, dropTargetValue } from "./lib/dropTargets";

export function CompanyDocumentsPage() {
  const { data: user } = useCurrentUser();
  const rights: DocumentRights = {
    manage: user?.role === "admin",
    download: user?.is_owner === true || (user?.permissions ?? []).includes("documents_download"),
  };

  const [openFolder, setOpenFolder] = useState<OpenFolder>(null);
  const [offset, setOffset] = useState(0);
  const [uploadShown, setUploadShown] = useState(false);
  const [pageError, setPageError] = useState("");
  const [statusText, setStatusText] = useState("");
  const [viewing, setViewing] = useState<Document | null>(null);
  const { confirm, confirmation } = useConfirmation();

  const folders = useDocumentFolders();
  const { page, lookAhead, hasNext, lists, turnTo } = useDocumentPageLists(openFolder, offset, setOffset);
  const currentFolder = folders.data?.find((folder) => folder.id === openFolder) ?? null;
  const folderName = openFolder === null ? "All Files" : (currentFolder?.name ?? "Folder");
  const isOwner = user?.is_owner === true;
  usePdfRendererWarmUp(page.data?.some((document) => document.media_type === "application/pdf") ?? false);

  const upload = useResourceWrite(documentWrites.upload, { onSuccess: () => setStatusText("Document uploaded.") });

  function openEntry(folderId: OpenFolder) {
    setOpenFolder(folderId);
    setOffset(0);
    setPageError("");
    upload.clearError();
    setStatusText("");
  }
  const lostAccess = useLostAccess({ openFolder, openEntry, setErrorText: setPageError });
  const actions = useDocumentActions(confirm, lostAccess.explainDocumentFailure);

  // The names of folders as last listed, so that a folder the user may no longer open is named.
  const folderNames = useRef(new Map<number, string>());
  useEffect(() => {
    for (const folder of folders.data ?? []) folderNames.current.set(folder.id, folder.name);
  }, [folders.data]);
  // The open folder's documents are read again on opening it and when the window is shown again:
  // a folder no longer shown to the user is left for "All Files".
  const openFolderLost = openFolder !== null && isNoLongerShown(page.error);
  useEffect(() => {
    if (openFolderLost && openFolder !== null)
      lostAccess.folderLost({ id: openFolder, name: folderNames.current.get(openFolder) ?? "" });
    // Once per loss: the page then shows "All Files".
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [openFolderLost]);
  const folderDialogs = useFolderDialogs(openFolder, openEntry);
  const folderIds = useMemo(() => (folders.data ?? []).map((folder) => folder.id), [folders.data]);
  const moves = useDocumentMoves({
    manage: rights.manage,
    uploading: upload.isPending,
    setErrorText: setPageError,
    setStatusText,
    folderIds,
    shown: page.data,
  });
  const dialog = folderDialogs.dialog;
  const iconButton = `${formButtonClass} inline-flex items-center`;

  const uploading = upload.isPending || moves.uploadingDropped;

  async function uploadFile(file: File, title: string): Promise<boolean> {
    setPageError("");
    setStatusText("");
    return (await upload.run({ file, title, folderId: openFolder })).ok;
  }

  const banner = pageError || upload.error || actions.downloadError || actions.deleteError || moves.moveError;
  return (
    <PageFrame
      title="Documents"
      actions={
        rights.manage && (
          <>
            <button
              type="button"
              className={primaryButtonClass}
              disabled={uploading}
              onClick={() => setUploadShown((shown) => !shown)}
            >
              <Upload aria-hidden="true" className="h-4 w-4" />
              Upload Document
            </button>
            {currentFolder && (
              <>
                <button
                  type="button"
                  className={iconButton}
                  aria-label="Rename Folder"
                  title="Rename Folder"
                  onClick={() => folderDialogs.open({ kind: "rename", folder: currentFolder })}
                >
                  <Pencil aria-hidden="true" className="h-4 w-4" />
                </button>
                {isOwner && (
                  <button
                    type="button"
                    className={iconButton}
                    aria-label="Folder Access"
                    title="Folder Access"
                    onClick={() => folderDialogs.open({ kind: "access", folder: currentFolder })}
                  >
                    <FolderLock aria-hidden="true" className="h-4 w-4" />
                  </button>
                )}
                <button
                  type="button"
                  className={iconButton}
                  aria-label="Delete Folder"
                  title="Delete Folder"
                  onClick={() => folderDialogs.open({ kind: "delete", folder: currentFolder })}
                >
                  <Trash2 aria-hidden="true" className="h-4 w-4" />
                </button>
              </>
            )}
          </>
        )
      }
    >
      {rights.manage && uploadShown && (
        <section aria-labelledby="upload-document-title" className={formPanelClass}>
          <div className="flex items-center justify-between gap-3">
            <h2 id="upload-document-title" className="text-lg font-semibold">
              Upload a document
            </h2>
            <button
              type="button"
              className={formButtonClass}
              aria-label="Close upload form"
              disabled={uploading}
              onClick={() => setUploadShown(false)}
            >
              <X aria-hidden="true" className="h-4 w-4" />
            </button>
          </div>
          <UploadForm uploading={uploading} onUpload={uploadFile} onRefuse={setPageError} />
        </section>
      )}
      {banner && <ErrorNotice>{banner}</ErrorNotice>}
      {statusText && <Notice>{statusText}</Notice>}
      <div className="grid gap-6 md:grid-cols-[16rem_1fr]">
        <FolderColumn
          folders={folders}
          openFolder={openFolder}
          onOpen={openEntry}
          onAdd={rights.manage ? () => folderDialogs.open({ kind: "add" }) : undefined}
          targetProps={rights.manage ? (folderId) => moves.dropTargetProps(folderId, true) : undefined}
          highlighted={moves.targetInView}
        />
        <section
          aria-labelledby="open-folder-title"
          className="flex min-w-0 flex-col gap-4"
          {...{ [DROP_TARGET_ATTRIBUTE]: dropTargetValue(openFolder) }}
          {...(rights.manage ? moves.dropTargetProps(openFolder, false) : {})}
        >
          <h2 id="open-folder-title" className="text-xl font-semibold break-words">
            {folderName}
          </h2>
          {rights.manage && <p className="text-sm text-graphite">Drag files into a folder, or drop files here to upload.</p>}
          <DocumentRowIcons />
          {/* Besides the page shown, the next page's list is built hidden and the page just left
              stays hidden for a moment: "Next" and "Previous" show a list already built. */}
          {lists.map(({ listOffset, listPage, hidden }) => (
            <div key={listOffset} hidden={hidden}>
              <DocumentList
                page={listPage}
                folders={folders.data}
                offset={listOffset}
                rights={rights}
                downloadingId={actions.downloadingId}
                deletingId={actions.deletingId}
                onView={setViewing}
                onDownload={(document) => void actions.download(document)}
                onDelete={(document) => void actions.remove(document)}
                entryProps={rights.manage ? moves.entryProps : undefined}
                handleProps={rights.manage ? moves.handleProps : undefined}
              />
            </div>
          ))}
          {page.data?.length === DOCUMENT_PAGE_SIZE && lookAhead.isError && (
            <p role="alert" className="text-sm text-red-700">
              Unable to check for more documents.{" "}
              <button type="button" className="font-semibold underline" onClick={() => void lookAhead.refetch()}>
                Try again
              </button>
            </p>
          )}
          {page.isSuccess && (offset > 0 || hasNext) && <DocumentPager offset={offset} hasNext={hasNext} onOffset={turnTo} />}
        </section>
      </div>
      {viewing && (
        <DocumentViewer
          key={viewing.id}
          document={viewing}
          onClose={() => setViewing(null)}
          explain={(failure, fallback) => lostAccess.explainDocumentFailure(viewing, failure) ?? errorText(failure, fallback)}
        />
      )}
      {(dialog?.kind === "add" || dialog?.kind === "rename") && (
        <FolderDialog
          folder={dialog.kind === "rename" ? dialog.folder : null}
          saving={folderDialogs.saving}
          error={folderDialogs.error}
          onClose={folderDialogs.close}
          onSave={(name) => void folderDialogs.saveName(name)}
        />
      )}
      {dialog?.kind === "delete" && (
        <DeleteFolderDialog
          // The folder as last read, so a count that changed since the dialog opened shows.
          folder={folders.data?.find((folder) => folder.id === dialog.folder.id) ?? dialog.folder}
          isOwner={isOwner}
          saving={folderDialogs.saving}
          error={folderDialogs.error}
          onClose={folderDialogs.close}
          onDelete={(deleteContents) => void folderDialogs.deleteFolder(dialog.folder, deleteContents)}
        />
      )}
      {dialog?.kind === "access" && isOwner && (
        <FolderAccessDialog
          folder={dialog.folder}
          saving={folderDialogs.saving}
          error={folderDialogs.error}
          onClose={folderDialogs.close}
          onSave={(ids) => void folderDialogs.saveAccess(dialog.folder, ids)}
        />
      )}
      {confirmation}
    </PageFrame>
  );
}
