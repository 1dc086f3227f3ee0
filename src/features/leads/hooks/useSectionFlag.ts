import { useState } from "react";
import { readSectionFlag, writeSectionFlag } from "../lib/sectionFlags";

/** A section's expanded flag, read once from local storage and written back on every change. */
export function useSectionFlag(key: string, fallback: boolean): [boolean, (expanded: boolean) => void] {
  const [expanded, setExpanded] = useState(() => readSectionFlag(key, fallback));
  const change = (next: boolean) => {
    setExpanded(next);
    writeSectionFlag(key, next);
  };
  return [expanded, change];
}
