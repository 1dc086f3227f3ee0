// Filing documents into folders (mouse drag, keyboard cut and paste) and
// uploading files dropped from outside, one move or batch at a time.
import { useEffect, useRef, useState, type DragEvent, type KeyboardEvent, type PointerEvent } from "react";
import { useResourceWrite } from "@/records/resourceWrite";
import { documentWrites } from "../api/documentWrites";
import { DOCUMENT_DRAG_TYPE, type Document, type OpenFolder } from "../api/documentsApi";
import { createDocumentPointerDrag } from "../lib/documentPointerDrag";
import { parseDroppedDocumentId } from "../lib/dropTargets";

interface MoveOptions {
  manage: boolean;
  /** A file of the upload form is being sent: nothing moves or drops meanwhile. */
  uploading: boolean;
  setErrorText: (text: string) => void;
  setStatusText: (text: string) => void;
  /** The folders of the folder list and the documents of the page shown, read by the pointer drag. */
  folderIds: readonly number[];
  shown: readonly Document[] | undefined;
}

const isCommand = (event: KeyboardEvent, letter: string) =>
  (event.ctrlKey || event.metaKey) && event.key.toLowerCase() === letter;

export function useDocumentMoves({ manage, uploading, setErrorText, setStatusText, folderIds, shown }: MoveOptions) {
  const moving = useResourceWrite(documentWrites.move);
  const dropUpload = useResourceWrite(documentWrites.uploadDropped, {
    onSuccess: (outcome) => {
      setStatusText(outcome.status);
      setErrorText(outcome.error);
    },
  });
  const [cutId, setCutId] = useState<number | null>(null);
  const [targetInView, setTargetInView] = useState<OpenFolder | undefined>(undefined);
  const busy = uploading || dropUpload.isPending || moving.isPending;

  const move = (documentId: number, folderId: OpenFolder) => moving.run({ documentId, folderId });

  function uploadDropped(files: File[], folderId: OpenFolder) {
    setErrorText("");
    setStatusText("");
    void dropUpload.run({ files, folderId });
  }

  // The pointer drag outlives renders: it reads the latest page state through a ref.
  const latest = useRef({ disabled: !manage || busy, folderIds, shown, move });
  latest.current = { disabled: !manage || busy, folderIds, shown, move };
  const [pointerDrag] = useState(() =>
    createDocumentPointerDrag({
      isDisabled: () => latest.current.disabled,
      folderIds: () => latest.current.folderIds,
      onTargetInView: setTargetInView,
      onMove(documentId, target) {
        const document = latest.current.shown?.find((entry) => entry.id === documentId);
        if (document && (document.folder_id ?? null) !== target) void latest.current.move(documentId, target);
      },
    }),
  );
  useEffect(() => () => pointerDrag.forget(), [pointerDrag]);

  /** Props of a document's move handle. */
  function handleProps(documentId: number) {
    return {
      disabled: busy,
      draggable: false,
      onDragStart: (event: DragEvent) => event.preventDefault(),
      onPointerDown: (event: PointerEvent) => pointerDrag.start(documentId, event),
    };
  }

  const accepts = (event: DragEvent) =>
    manage && !busy && (event.dataTransfer.types.includes(DOCUMENT_DRAG_TYPE) || event.dataTransfer.types.includes("Files"));

  /** Props of a drop target for `folderId` (null: out of any folder); `highlight` for folder entries. */
  function dropTargetProps(folderId: OpenFolder, highlight: boolean) {
    return {
      onDragOver(event: DragEvent) {
        if (!accepts(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = event.dataTransfer.types.includes("Files") ? "copy" : "move";
        if (highlight) setTargetInView(folderId);
      },
      onDragLeave() {
        if (highlight) setTargetInView(undefined);
      },
      onDrop(event: DragEvent) {
        event.preventDefault();
        event.stopPropagation();
        setTargetInView(undefined);
        if (!manage || busy) return;
        if (event.dataTransfer.types.includes(DOCUMENT_DRAG_TYPE)) {
          const id = parseDroppedDocumentId(event.dataTransfer.getData(DOCUMENT_DRAG_TYPE));
          if (id !== null) void move(id, folderId);
          return;
        }
        const files = [...event.dataTransfer.files];
        if (files.length > 0) void uploadDropped(files, folderId);
      },
      // Pasting works on the folder entries only.
      onKeyDown: highlight
        ? (event: KeyboardEvent) => {
            if (!manage || cutId === null || !isCommand(event, "v")) return;
            event.preventDefault();
            void move(cutId, folderId).then((moved) => moved.ok && setCutId(null));
          }
        : undefined,
    };
  }

  /** Props of a document entry: dragged by the mouse, cut with Ctrl/Cmd+X. */
  function entryProps(documentId: number) {
    if (!manage) return {};
    return {
      tabIndex: 0,
      title: "Drag to move. Or press Ctrl/Cmd+X, then Ctrl/Cmd+V on a folder.",
      draggable: !busy,
      onDragStart(event: DragEvent) {
        event.dataTransfer.setData(DOCUMENT_DRAG_TYPE, String(documentId));
        event.dataTransfer.effectAllowed = "move";
      },
      onKeyDown(event: KeyboardEvent) {
        if (!isCommand(event, "x")) return;
        event.preventDefault();
        setCutId(documentId);
      },
    };
  }

  return {
    busy,
    uploadingDropped: dropUpload.isPending,
    moveError: moving.error ?? "",
    targetInView,
    dropTargetProps,
    entryProps,
    handleProps,
  };
}
