/**
 * Icons a long list repeats, drawn once on the page as symbols that each row
 * points to: a list of hundreds of rows then builds two small elements per icon
 * instead of a whole icon each.
 */
import type { LucideIcon } from "lucide-react";

/** The symbols `icons` name, each under `${prefix}-${name}`; drawn once by the page. */
export function IconSymbols({ prefix, icons }: { prefix: string; icons: Readonly<Record<string, LucideIcon>> }) {
  return (
    <svg aria-hidden="true" width="0" height="0" className="absolute overflow-hidden">
      {Object.entries(icons).map(([name, Icon]) => (
        <symbol key={name} id={`${prefix}-${name}`} viewBox="0 0 24 24">
          <Icon />
        </symbol>
      ))}
    </svg>
  );
}

/** One icon pointing to its symbol, sized and coloured by `className` like the icon it stands for. */
export function SymbolIcon({ id, className }: { id: string; className: string }) {
  return (
    <svg aria-hidden="true" className={className}>
      <use href={`#${id}`} />
    </svg>
  );
}
