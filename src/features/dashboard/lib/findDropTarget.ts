// Which card a dragged card would land on for a pointer position.

export const GRID_SELECTOR = "[data-dashboard-grid]";
export const CARD_SELECTOR = "[data-dashboard-widget-id]";

function elementsAt(x: number, y: number): Element[] {
  if (typeof document.elementsFromPoint === "function") return document.elementsFromPoint(x, y);
  const top = document.elementFromPoint(x, y);
  return top ? [top] : [];
}

function squaredDistanceToRect(x: number, y: number, rect: DOMRect): number {
  const dx = x < rect.left ? rect.left - x : x > rect.right ? x - rect.right : 0;
  const dy = y < rect.top ? rect.top - y : y > rect.bottom ? y - rect.bottom : 0;
  return dx * dx + dy * dy;
}

/**
 * The visible widget under the point (window coordinates); over an empty part
 * of the grid the nearest card; outside the grid nothing.
 */
export function findDropTarget(x: number, y: number, visibleIds: readonly string[]): string | null {
  const elements = elementsAt(x, y);
  const card = elements.map((element) => element.closest(CARD_SELECTOR)).find((found) => found !== null);
  const cardId = card?.getAttribute("data-dashboard-widget-id");
  if (cardId && visibleIds.includes(cardId)) return cardId;

  const grid = elements.map((element) => element.closest(GRID_SELECTOR)).find((found) => found !== null);
  if (!grid) return null;
  let nearest: { id: string; distance: number } | null = null;
  for (const candidate of grid.querySelectorAll(CARD_SELECTOR)) {
    const rect = candidate.getBoundingClientRect();
    const id = candidate.getAttribute("data-dashboard-widget-id");
    if (!id || rect.width === 0 || rect.height === 0) continue;
    const distance = squaredDistanceToRect(x, y, rect);
    if (nearest === null || distance < nearest.distance) nearest = { id, distance };
  }
  return nearest?.id ?? null;
}
