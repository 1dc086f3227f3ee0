/**
 * The small handle icons of event chips and task bars, drawn as a mask on the
 * handle button's own `::before`: a crowded month shows hundreds of chips, and
 * an inline SVG per handle doubled the page's element count. The shapes are those of the icon set the app uses.
 */
import type { CSSProperties } from "react";

const SHAPES = {
  grip: '<circle cx="9" cy="12" r="1"/><circle cx="9" cy="5" r="1"/><circle cx="9" cy="19" r="1"/><circle cx="15" cy="12" r="1"/><circle cx="15" cy="5" r="1"/><circle cx="15" cy="19" r="1"/>',
  resize: '<path d="M8 3 4 7l4 4"/><path d="M4 7h16"/><path d="m16 21 4-4-4-4"/><path d="M20 17H4"/>',
  locked: '<rect width="18" height="11" x="3" y="11" rx="2" ry="2"/><path d="M7 11V7a5 5 0 0 1 10 0v4"/>',
  unlocked: '<rect width="18" height="11" x="3" y="11" rx="2" ry="2"/><path d="M7 11V7a5 5 0 0 1 9.9-1"/>',
} as const;

export type ChipIconName = keyof typeof SHAPES;

const IMAGES = Object.fromEntries(
  Object.entries(SHAPES).map(([name, shape]) => {
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="black" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">${shape}</svg>`;
    return [name, `url("data:image/svg+xml,${encodeURIComponent(svg)}")`];
  }),
) as Record<ChipIconName, string>;

const STYLES = Object.fromEntries(
  Object.entries(IMAGES).map(([name, image]) => [name, { "--chip-icon": image } as CSSProperties]),
) as Record<ChipIconName, CSSProperties>;

/**
 * The icon of a handle button drawn by the button itself (its `::before`), so
 * the icon adds no element: spread on the button, the class joined to its own.
 */
export function chipIconOf(name: ChipIconName): { className: string; style: CSSProperties } {
  return {
    className:
      "before:block before:size-3 before:shrink-0 before:bg-current before:[-webkit-mask-image:var(--chip-icon)] before:[mask-image:var(--chip-icon)] before:[-webkit-mask-size:100%_100%] before:[mask-size:100%_100%]",
    style: STYLES[name],
  };
}
