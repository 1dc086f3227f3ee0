// Places the grid's cards as masonry columns with inline positions, following
// the grid's own responsive column count and gap, at most once per frame.
import { useLayoutEffect, type RefObject } from "react";
import { packWidgetColumns } from "../lib/packWidgetColumns";
import { CARD_SELECTOR } from "../lib/findDropTarget";

/** The number of tracks of a computed `grid-template-columns` value. */
export function trackCount(template: string): number {
  const tracks = template.split(/\s+/).filter((entry) => entry !== "" && entry !== "none");
  return Math.max(1, tracks.length);
}

type SavedStyle = { element: HTMLElement; properties: Record<string, string> };

function saveInline(element: HTMLElement, names: readonly string[]): SavedStyle {
  return { element, properties: Object.fromEntries(names.map((name) => [name, element.style.getPropertyValue(name)])) };
}

function restoreInline({ element, properties }: SavedStyle): void {
  for (const [name, value] of Object.entries(properties)) {
    if (value) element.style.setProperty(name, value);
    else element.style.removeProperty(name);
  }
}

const TOP_ALIGNED = new Set(["start", "flex-start"]);
// Layout works in 1/64 px; a grid of fractional width (its clientWidth rounded) differs by more.
const SAME_WIDTH = 1 / 32;

/**
 * The heights of cards still laid out by the grid itself (a placement's first run), read from the
 * layout already made for the grid's width, so that taking them out of flow costs no second one.
 * Only where they equal the placed heights: the grid lines its cards up at the start of their rows
 * (not stretched to the tallest) and each card already has its column's width. Otherwise null.
 */
function heightsInGridFlow(cards: readonly HTMLElement[], alignItems: string, columnWidth: number): number[] | null {
  if (!TOP_ALIGNED.has(alignItems) || cards.some((card) => card.style.position === "absolute")) return null;
  const rects = cards.map((card) => card.getBoundingClientRect());
  return rects.every((rect) => Math.abs(rect.width - columnWidth) <= SAME_WIDTH) ? rects.map((rect) => rect.height) : null;
}

/** Places the cards of `gridRef` whenever `setupKey` changes, and as sizes change. */
export function useWidgetPlacement(gridRef: RefObject<HTMLElement | null>, setupKey: string): void {
  useLayoutEffect(() => {
    const grid = gridRef.current;
    if (!grid || typeof ResizeObserver === "undefined") return undefined;
    const cards = Array.from(grid.querySelectorAll<HTMLElement>(`:scope > ${CARD_SELECTOR}`));
    if (cards.length === 0) return undefined;

    const saved = [
      saveInline(grid, ["height", "position"]),
      ...cards.map((card) => saveInline(card, ["position", "width", "left", "top"])),
    ];
    let lastWidth: number | null = null;
    let frame = 0;

    const place = () => {
      frame = 0;
      const width = grid.clientWidth;
      if (width <= 0) return;
      const computed = getComputedStyle(grid);
      const columns = trackCount(computed.gridTemplateColumns);
      const gap = Number.parseFloat(computed.columnGap);
      const gapPx = Number.isFinite(gap) ? gap : 0;
      const columnWidth = (width - gapPx * (columns - 1)) / columns;
      lastWidth = width;
      const inFlowHeights = heightsInGridFlow(cards, computed.alignItems, columnWidth);
      grid.style.position = "relative";
      for (const card of cards) {
        card.style.position = "absolute";
        card.style.width = `${columnWidth}px`;
      }
      const heights = inFlowHeights ?? cards.map((card) => card.getBoundingClientRect().height);
      const { positions, totalHeight } = packWidgetColumns(heights, columns, gapPx);
      cards.forEach((card, index) => {
        card.style.left = `${positions[index].column * (columnWidth + gapPx)}px`;
        card.style.top = `${positions[index].top}px`;
      });
      grid.style.height = `${totalHeight}px`;
    };
    const schedule = () => {
      if (frame === 0) frame = requestAnimationFrame(place);
    };

    place();
    const observer = new ResizeObserver((entries) => {
      // The grid's own height follows from a placement and never asks for another.
      if (entries.some((entry) => entry.target !== grid || grid.clientWidth !== lastWidth)) schedule();
    });
    observer.observe(grid);
    for (const card of cards) observer.observe(card);
    window.addEventListener("resize", schedule);

    return () => {
      observer.disconnect();
      window.removeEventListener("resize", schedule);
      if (frame !== 0) cancelAnimationFrame(frame);
      saved.forEach(restoreInline);
    };
  }, [gridRef, setupKey]);
}
