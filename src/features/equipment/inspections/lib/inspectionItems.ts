/** The monthly inspection checklist of a record, kept as text with one item per line. */

export const DEFAULT_INSPECTION_ITEMS: readonly string[] = [
  "Grease",
  "Lights",
  "Tires",
  "Fluids",
  "Battery",
  "Belts",
  "Hydraulic Hoses",
  "Brakes",
  "Safety Equipment",
];

/**
 * The items of a checklist text: split at line ends and commas, trimmed, empty
 * pieces dropped, the first of equal pieces kept. Null is the default list.
 */
export function parseInspectionItems(text: string | null): string[] {
  if (text === null) return [...DEFAULT_INSPECTION_ITEMS];
  const items: string[] = [];
  for (const piece of text.split(/\r?\n|,/)) {
    const item = piece.trim();
    if (item !== "" && !items.includes(item)) items.push(item);
  }
  return items;
}

/** The item text an editor starts from: the stored text, or the default list one per line. */
export function inspectionItemsText(text: string | null): string {
  return text ?? DEFAULT_INSPECTION_ITEMS.join("\n");
}

/** The item text after a default item's box was ticked (appended) or unticked (removed), one item per line. */
export function toggleInspectionItem(text: string, item: string, checked: boolean): string {
  const items = parseInspectionItems(text).filter((entry) => entry !== item);
  if (checked) items.push(item);
  return items.join("\n");
}
