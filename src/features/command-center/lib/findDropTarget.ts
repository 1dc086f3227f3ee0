/**
 * The hit test of a card drag: the section card under the pointer and the
 * item card the dragged one would go before, read from the markers the page
 * puts on its section and item cards.
 */
import type { DropTarget } from "./dragOrdering";
import { COMMAND_CENTER_SECTIONS } from "./sections";

export const SECTION_MARKER = "data-command-center-section";
export const ITEM_MARKER = "data-command-center-item-id";

const SECTION_IDS: readonly string[] = COMMAND_CENTER_SECTIONS.map((section) => section.id);

function elementsAt(x: number, y: number): Element[] {
  if (typeof document.elementsFromPoint === "function") return document.elementsFromPoint(x, y);
  const top = document.elementFromPoint(x, y);
  return top ? [top] : [];
}

function contains(rect: DOMRect, x: number, y: number): boolean {
  return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

function itemIdOf(card: Element): number | null {
  const id = Number(card.getAttribute(ITEM_MARKER));
  return Number.isSafeInteger(id) && id > 0 ? id : null;
}

/** Where a drop at the point would land, leaving the dragged card out of the gaps between cards. */
export function findCommandCenterDropTarget(x: number, y: number, draggedItemId: number | null): DropTarget | null {
  const stack = elementsAt(x, y);
  let section: Element | null = null;
  for (const element of stack) {
    section = element.closest(`[${SECTION_MARKER}]`);
    if (section) break;
  }
  section ??=
    [...document.querySelectorAll(`[${SECTION_MARKER}]`)].find((card) => contains(card.getBoundingClientRect(), x, y)) ?? null;
  const sectionId = section?.getAttribute(SECTION_MARKER);
  if (!section || !sectionId || !SECTION_IDS.includes(sectionId)) return null;

  for (const element of stack) {
    const card = element.closest(`[${ITEM_MARKER}]`);
    if (card && section.contains(card)) {
      const id = itemIdOf(card);
      if (id !== null) return { sectionId, targetItemId: id };
      break;
    }
  }
  for (const card of section.querySelectorAll(`[${ITEM_MARKER}]`)) {
    const id = itemIdOf(card);
    if (id === null || id === draggedItemId) continue;
    const rect = card.getBoundingClientRect();
    if (y < rect.top + rect.height / 2) return { sectionId, targetItemId: id };
  }
  return { sectionId, targetItemId: null };
}
