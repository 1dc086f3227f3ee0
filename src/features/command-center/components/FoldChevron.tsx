import { ChevronDown, ChevronRight } from "lucide-react";

/** The chevron of a folding header: down while open, right while folded. */
export function FoldChevron({ open }: { open: boolean }) {
  const Icon = open ? ChevronDown : ChevronRight;
  return <Icon aria-hidden="true" className="size-4 shrink-0 text-graphite" />;
}
