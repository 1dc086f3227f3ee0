/**
 * The listed contacts, two to a row on wide screens. Only the rows near the
 * visible part of the window are rendered, so thousands of contacts scroll as
 * lightly as ten. Every card is a keyed child of the one list element, so a
 * card keeps its state when the list around it changes and it moves to another
 * row or column; the card being edited stays rendered wherever the window is
 * scrolled, so nothing typed into it is lost.
 */
import { useCallback, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { defaultRangeExtractor, useWindowVirtualizer, type Range } from "@tanstack/react-virtual";
import { cardRows } from "@/lib/cardRows";
import { weakMemo } from "@/lib/weakMemo";
import type { Contact } from "../api/contactsApi";
import { useMediaQuery } from "../hooks/useMediaQuery";

const ESTIMATED_CARD_HEIGHT = 190;
const GAP = 16;

// Kept per list and per column count: the page is shown again often, and a large business has thousands of contacts.
const contactRows = weakMemo((contacts: readonly Contact[], columns: number) => cardRows(contacts, columns));
const rowIndexOfContact = weakMemo(
  (rows: readonly (readonly Contact[])[]): ReadonlyMap<number, number> =>
    new Map(rows.flatMap((row, index) => row.map((contact) => [contact.id, index] as const))),
);

interface ContactListProps {
  contacts: Contact[];
  /** Kept rendered while off screen. */
  editingId: number | null;
  renderCard: (contact: Contact) => ReactNode;
}

export function ContactList({ contacts, editingId, renderCard }: ContactListProps) {
  const columns = useMediaQuery("(min-width: 1280px)") ? 2 : 1;
  const { rows, rowKey } = contactRows(contacts, columns);
  const rowOfContact = rowIndexOfContact(rows);

  const listRef = useRef<HTMLDivElement>(null);
  const [scrollMargin, setScrollMargin] = useState(0);
  // Where the list starts on the page decides which rows are in view; it is read
  // when the rows change, not on every render, since reading it forces a layout.
  useLayoutEffect(() => {
    const list = listRef.current;
    if (list) setScrollMargin(list.getBoundingClientRect().top + window.scrollY);
  }, [rows]);

  // A row is as tall as its tallest card; cards report their heights as they change.
  const cardHeights = useRef(new Map<number, number>());
  const rowHeight = (row: Contact[]) => {
    let tallest = 0;
    for (const contact of row) tallest = Math.max(tallest, cardHeights.current.get(contact.id) ?? ESTIMATED_CARD_HEIGHT);
    return tallest + GAP;
  };

  const editingRow = editingId === null ? -1 : (rowOfContact.get(editingId) ?? -1);
  const virtualizer = useWindowVirtualizer({
    count: rows.length,
    estimateSize: (index) => rowHeight(rows[index]),
    overscan: 4,
    scrollMargin,
    // A new pairing of cards is a new row, measured afresh from its cards.
    getItemKey: rowKey,
    rangeExtractor: (range: Range) => {
      const indexes = defaultRangeExtractor(range);
      if (editingRow < 0 || indexes.includes(editingRow)) return indexes;
      return [...indexes, editingRow].sort((a, b) => a - b);
    },
  });

  const latest = useRef({ rows, rowOfContact, virtualizer });
  latest.current = { rows, rowOfContact, virtualizer };
  const [observer] = useState(() =>
    typeof ResizeObserver === "undefined"
      ? null
      : new ResizeObserver((entries) => {
          const changedRows = new Set<number>();
          for (const entry of entries) {
            const id = Number((entry.target as HTMLElement).dataset.contactId);
            const height = entry.borderBoxSize?.[0]?.blockSize ?? entry.target.getBoundingClientRect().height;
            if (cardHeights.current.get(id) === height) continue;
            cardHeights.current.set(id, height);
            const row = latest.current.rowOfContact.get(id);
            if (row !== undefined) changedRows.add(row);
          }
          for (const row of changedRows) latest.current.virtualizer.resizeItem(row, rowHeight(latest.current.rows[row]));
        }),
  );
  const observeCard = useCallback(
    (element: HTMLDivElement) => {
      observer?.observe(element);
      return () => observer?.unobserve(element);
    },
    [observer],
  );
  useLayoutEffect(() => () => observer?.disconnect(), [observer]);

  return (
    <div ref={listRef} data-contact-list="" className="relative" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().flatMap((item) =>
        rows[item.index].map((contact, column) => (
          <div
            key={contact.id}
            ref={observeCard}
            data-contact-id={contact.id}
            className="absolute top-0 min-w-0"
            style={{
              left: column === 0 ? 0 : `calc(50% + ${GAP / 2}px)`,
              width: columns === 1 ? "100%" : `calc(50% - ${GAP / 2}px)`,
              transform: `translateY(${item.start - virtualizer.options.scrollMargin}px)`,
            }}
          >
            {renderCard(contact)}
          </div>
        )),
      )}
    </div>
  );
}
