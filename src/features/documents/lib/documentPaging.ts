// Paging with look-ahead: a full page fetches the next one too, and "Next" is
// offered only when that next page holds something.
import { DOCUMENT_PAGE_SIZE } from "../api/documentsApi";

/** Whether the page at hand is full, so that the page after it is fetched ahead. */
export function needsLookAhead(page: readonly unknown[] | undefined): boolean {
  return page?.length === DOCUMENT_PAGE_SIZE;
}

export function hasNextDocumentPage(page: readonly unknown[] | undefined, lookAhead: readonly unknown[] | undefined): boolean {
  return needsLookAhead(page) && (lookAhead?.length ?? 0) > 0;
}

export function previousDocumentOffset(offset: number): number {
  return Math.max(0, offset - DOCUMENT_PAGE_SIZE);
}
