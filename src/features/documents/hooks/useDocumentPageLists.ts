// The lists of documents the page keeps in the document: the page shown, the
// next page built hidden before "Next" is offered, and the page just left,
// hidden until the browser is idle. Each list is keyed by its offset, so
// turning a page shows a list already built and hides the one left, instead of
// building a hundred rows and taking a hundred down in the same frame.
import { startTransition, useDeferredValue, useEffect, useState } from "react";
import type { UseQueryResult } from "@tanstack/react-query";
import { DOCUMENT_PAGE_SIZE, useDocumentPage, type Document, type OpenFolder } from "../api/documentsApi";
import { hasNextDocumentPage, needsLookAhead } from "../lib/documentPaging";
import { onceIdle } from "@/lib/onceIdle";

export interface DocumentPageList {
  listOffset: number;
  listPage: UseQueryResult<Document[]>;
  hidden: boolean;
}

const LEFT_LIST_DROP_MS = 2000;

export function useDocumentPageLists(openFolder: OpenFolder, offset: number, setOffset: (offset: number) => void) {
  const page = useDocumentPage(openFolder, offset);
  const nextOffset = offset + DOCUMENT_PAGE_SIZE;
  const lookAhead = useDocumentPage(openFolder, nextOffset, { enabled: needsLookAhead(page.data) });
  // The next list is built by a render input can interrupt; "Next" is offered with it, never before.
  const fetchedNext = hasNextDocumentPage(page.data, lookAhead.data) ? `${openFolder}:${nextOffset}` : null;
  const builtNext = useDeferredValue(fetchedNext);
  const hasNext = fetchedNext !== null && builtNext === fetchedNext;

  const [left, setLeft] = useState<{ folder: OpenFolder; offset: number } | null>(null);
  // Only what is in memory: the page left is never read again.
  const leftPage = useDocumentPage(left?.folder ?? openFolder, left?.offset ?? offset, { enabled: false });
  useEffect(() => {
    if (left === null) return;
    return onceIdle(() => startTransition(() => setLeft(null)), LEFT_LIST_DROP_MS);
  }, [left]);

  function turnTo(to: number) {
    if (page.data?.length) setLeft({ folder: openFolder, offset });
    setOffset(to);
  }

  const lists: DocumentPageList[] = [{ listOffset: offset, listPage: page, hidden: false }];
  if (hasNext) lists.push({ listOffset: nextOffset, listPage: lookAhead, hidden: true });
  const keepLeft =
    left !== null && left.folder === openFolder && left.offset !== offset && !(hasNext && left.offset === nextOffset);
  if (keepLeft && leftPage.data?.length) lists.push({ listOffset: left.offset, listPage: leftPage, hidden: true });
  // In offset order, so that a list keeps its place in the document as pages turn.
  lists.sort((a, b) => a.listOffset - b.listOffset);

  return { page, lookAhead, hasNext, lists, turnTo };
}
