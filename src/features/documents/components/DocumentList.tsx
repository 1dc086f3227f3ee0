import type { UseQueryResult } from "@tanstack/react-query";
import { FileText, GripVertical } from "lucide-react";
import { IconSymbols, SymbolIcon } from "@/components/IconSymbols";
import { formButtonClass } from "@/components/form";
import type { Document, DocumentFolder } from "../api/documentsApi";
import { folderLabelOf, formatDocumentMeta, isViewableMediaType } from "../lib/documentMeta";

export interface DocumentRights {
  manage: boolean;
  download: boolean;
}

interface DocumentListProps {
  page: UseQueryResult<Document[]>;
  folders: DocumentFolder[] | undefined;
  offset: number;
  rights: DocumentRights;
  downloadingId: number | null;
  deletingId: number | null;
  onView: (document: Document) => void;
  onDownload: (document: Document) => void;
  onDelete: (document: Document) => void;
  /** Drag and cut handlers of an entry, for managers. */
  entryProps?: (documentId: number) => object;
  /** Pointer handlers of an entry's move handle, for managers. */
  handleProps?: (documentId: number) => object;
}

// The two icons every row repeats, drawn once by the page for all its lists.
const ROW_ICON_PREFIX = "document-row-icon";
const ROW_ICONS = { grip: GripVertical, file: FileText };

export function DocumentRowIcons() {
  return <IconSymbols prefix={ROW_ICON_PREFIX} icons={ROW_ICONS} />;
}

function EmptyPage({ offset, manage }: { offset: number; manage: boolean }) {
  const text =
    offset > 0
      ? "Go back to the previous page to see your documents."
      : manage
        ? "Upload reference material for your team to use in the field."
        : "Your Owner or Administrator can add company reference material here.";
  return (
    <div className="rounded-xl border border-dashed border-ink/20 p-8 text-center">
      <h3 className="text-lg font-semibold">{offset > 0 ? "No more documents" : "No documents yet"}</h3>
      <p className="mt-2 text-sm text-graphite">{text}</p>
    </div>
  );
}

export function DocumentList({
  page,
  folders,
  offset,
  rights,
  downloadingId,
  deletingId,
  onView,
  onDownload,
  onDelete,
  entryProps,
  handleProps,
}: DocumentListProps) {
  if (page.isPending) {
    return (
      <div role="status" aria-label="Loading documents…" className="flex flex-col gap-2">
        <span className="sr-only">Loading documents…</span>
        {[0, 1, 2].map((row) => (
          <div key={row} className="h-16 animate-pulse rounded-lg bg-ink/5" />
        ))}
      </div>
    );
  }
  if (page.isError) {
    return (
      <div role="alert" className="rounded-xl border border-red-200 bg-red-50 p-4 text-sm text-red-700">
        <h3 className="font-semibold">Documents could not load</h3>
        <p className="mt-1">{page.error.message}</p>
        <button
          type="button"
          className={`${formButtonClass} mt-3`}
          disabled={page.isFetching}
          onClick={() => void page.refetch()}
        >
          Try again
        </button>
      </div>
    );
  }
  if (page.data.length === 0) return <EmptyPage offset={offset} manage={rights.manage} />;
  return (
    <ul aria-label="Documents" className="flex flex-col gap-2">
      {page.data.map((document) => (
        // A row off screen skips style, layout and paint until scrolled to: a page of a hundred
        // draws about as fast as the rows in view.
        <li
          key={document.id}
          className="flex flex-wrap items-center gap-3 rounded-lg border border-ink/10 p-3 [contain-intrinsic-size:auto_5.5rem] [content-visibility:auto]"
          {...entryProps?.(document.id)}
        >
          {handleProps && (
            <button
              type="button"
              aria-label={`Move ${document.title}`}
              title="Drag to a folder"
              className="inline-flex min-h-11 cursor-grab touch-none items-center rounded-lg px-1 text-graphite select-none hover:bg-ink/5 disabled:opacity-50"
              {...handleProps(document.id)}
            >
              <SymbolIcon id={`${ROW_ICON_PREFIX}-grip`} className="h-5 w-5" />
            </button>
          )}
          <SymbolIcon id={`${ROW_ICON_PREFIX}-file`} className="h-5 w-5 shrink-0 text-graphite" />
          <div className="min-w-0 flex-1">
            <p className="font-semibold break-words">{document.title}</p>
            <p className="text-sm break-words text-graphite">{document.filename}</p>
            <p className="text-xs text-graphite">{formatDocumentMeta(document, folderLabelOf(document, folders))}</p>
          </div>
          <div className="flex flex-wrap gap-2">
            {isViewableMediaType(document.media_type) && (
              <button
                type="button"
                className={formButtonClass}
                aria-label={`View ${document.title}`}
                onClick={() => onView(document)}
              >
                View
              </button>
            )}
            {rights.download && (
              <button
                type="button"
                className={formButtonClass}
                aria-label={`Download ${document.title}`}
                disabled={downloadingId !== null}
                onClick={() => onDownload(document)}
              >
                {downloadingId === document.id ? "Downloading…" : "Download"}
              </button>
            )}
            {rights.manage && (
              <button
                type="button"
                className={`${formButtonClass} text-red-700`}
                aria-label={`Delete ${document.title}`}
                disabled={deletingId !== null}
                onClick={() => onDelete(document)}
              >
                {deletingId === document.id ? "Deleting…" : "Delete"}
              </button>
            )}
          </div>
        </li>
      ))}
    </ul>
  );
}
