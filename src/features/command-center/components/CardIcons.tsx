/**
 * The icons every item card repeats, drawn as one masked element each: the
 * view of every workspace shows thousands of cards, and an SVG per icon (even
 * one pointing to a shared symbol) was most of the time spent building them.
 * The shapes are those of the icon set the app uses (grip-vertical, circle,
 * circle-check, pencil, trash-2), stroked in the current text colour.
 */
const SHAPES = {
  grip: '<circle cx="9" cy="12" r="1"/><circle cx="9" cy="5" r="1"/><circle cx="9" cy="19" r="1"/><circle cx="15" cy="12" r="1"/><circle cx="15" cy="5" r="1"/><circle cx="15" cy="19" r="1"/>',
  complete: '<circle cx="12" cy="12" r="10"/>',
  completed: '<circle cx="12" cy="12" r="10"/><path d="m16 9-5.5 5.5L8 12"/>',
  edit: '<path d="M21.174 6.812a1 1 0 0 0-3.986-3.987L3.842 16.174a2 2 0 0 0-.5.83l-1.321 4.352a.5.5 0 0 0 .623.622l4.353-1.32a2 2 0 0 0 .83-.497z"/><path d="m15 5 4 4"/>',
  delete:
    '<path d="M10 11v6"/><path d="M14 11v6"/><path d="M19 6v14a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V6"/><path d="M3 6h18"/><path d="M8 6V4a2 2 0 0 1 2-2h4a2 2 0 0 1 2 2v2"/>',
} as const;

export type CardIconName = keyof typeof SHAPES;

/** The rule of each icon's shape, written once on the page, so a card's icon is a plain element with a name. */
const RULES = Object.entries(SHAPES)
  .map(([name, shape]) => {
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="black" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">${shape}</svg>`;
    const image = `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
    return `[data-card-icon="${name}"]{-webkit-mask:${image} center/100% 100% no-repeat;mask:${image} center/100% 100% no-repeat}`;
  })
  .join("\n");

/** The shapes the cards' icons use; drawn once by the page. */
export function CardIconStyles() {
  return <style>{RULES}</style>;
}

/** One card icon, sized and coloured by `className` like the icon it stands for. */
export function CardIcon({ name, className }: { name: CardIconName; className: string }) {
  return <span aria-hidden="true" data-card-icon={name} className={`block shrink-0 bg-current ${className}`} />;
}
