import { useState } from "react";
import { readOpenSections, writeOpenSections, type SectionKey } from "../lib/openSections";

/** The open sections of the detail pane, kept on the device as they change. */
export function useOpenSections() {
  const [open, setOpen] = useState(() => readOpenSections());

  function store(next: Set<SectionKey>) {
    setOpen(next);
    writeOpenSections(next);
  }

  function toggle(key: SectionKey) {
    const next = new Set(open);
    if (!next.delete(key)) next.add(key);
    store(next);
  }

  /** Opens a section (stored) and scrolls it to the top of the view. */
  function jumpTo(key: SectionKey) {
    if (!open.has(key)) store(new Set(open).add(key));
    requestAnimationFrame(() =>
      document.getElementById(`equipment-section-${key}`)?.scrollIntoView?.({ behavior: "smooth", block: "start" }),
    );
  }

  return { open: open as ReadonlySet<SectionKey>, toggle, jumpTo };
}
