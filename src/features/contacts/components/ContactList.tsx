/**
 * The listed contacts, in two columns on wide screens. Only the cards near the
 * visible part of the window are rendered, so thousands of contacts scroll as
 * lightly as ten. Cards are keyed by contact, so a card keeps its state while
 * the list around it changes, and the card being edited stays rendered
 * wherever the window is scrolled, so nothing typed into it is lost.
 */
import { useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { defaultRangeExtractor, useWindowVirtualizer, type Range } from "@tanstack/react-virtual";
import type { Contact } from "../api/contactsApi";
import { useMediaQuery } from "../hooks/useMediaQuery";

const ESTIMATED_CARD_HEIGHT = 190;
const GAP = 16;

interface ContactListProps {
  contacts: Contact[];
  /** Kept rendered while off screen. */
  editingId: number | null;
  renderCard: (contact: Contact) => ReactNode;
}

export function ContactList({ contacts, editingId, renderCard }: ContactListProps) {
  const lanes = useMediaQuery("(min-width: 1280px)") ? 2 : 1;
  const listRef = useRef<HTMLDivElement>(null);
  const [scrollMargin, setScrollMargin] = useState(0);
  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const top = list.getBoundingClientRect().top + window.scrollY;
    if (top !== scrollMargin) setScrollMargin(top);
  });

  const editingIndex = editingId === null ? -1 : contacts.findIndex((contact) => contact.id === editingId);
  const virtualizer = useWindowVirtualizer({
    count: contacts.length,
    lanes,
    gap: GAP,
    estimateSize: () => ESTIMATED_CARD_HEIGHT,
    overscan: 6,
    scrollMargin,
    getItemKey: (index) => contacts[index].id,
    rangeExtractor: (range: Range) => {
      const indexes = defaultRangeExtractor(range);
      if (editingIndex < 0 || indexes.includes(editingIndex)) return indexes;
      return [...indexes, editingIndex].sort((a, b) => a - b);
    },
  });

  return (
    <div ref={listRef} data-contact-list="" className="relative" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((item) => (
        <div
          key={item.key}
          data-index={item.index}
          ref={virtualizer.measureElement}
          className="absolute top-0 min-w-0"
          style={{
            left: lanes === 1 ? 0 : `calc(${item.lane * 50}% + ${item.lane * (GAP / 2)}px)`,
            width: lanes === 1 ? "100%" : `calc(50% - ${GAP / 2}px)`,
            transform: `translateY(${item.start - virtualizer.options.scrollMargin}px)`,
          }}
        >
          {renderCard(contacts[item.index])}
        </div>
      ))}
    </div>
  );
}
