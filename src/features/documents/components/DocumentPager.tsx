import { DOCUMENT_PAGE_SIZE } from "../api/documentsApi";
import { secondaryButtonClass } from "@/components/form";
import { previousDocumentOffset } from "../lib/documentPaging";

interface DocumentPagerProps {
  offset: number;
  hasNext: boolean;
  onOffset: (offset: number) => void;
}

export function DocumentPager({ offset, hasNext, onOffset }: DocumentPagerProps) {
  const buttonClass = `${secondaryButtonClass} disabled:opacity-50`;
  return (
    <nav aria-label="Document pages" className="flex items-center justify-end gap-3">
      <button
        type="button"
        className={buttonClass}
        disabled={offset === 0}
        onClick={() => onOffset(previousDocumentOffset(offset))}
      >
        Previous
      </button>
      <span>Page {offset / DOCUMENT_PAGE_SIZE + 1}</span>
      <button type="button" className={buttonClass} disabled={!hasNext} onClick={() => onOffset(offset + DOCUMENT_PAGE_SIZE)}>
        Next
      </button>
    </nav>
  );
}
