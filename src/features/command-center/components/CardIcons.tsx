/**
 * The icons every item card repeats, drawn once on the page as symbols that
 * each card points to: a list of thousands of cards then builds two small
 * elements per icon instead of a whole icon each.
 */
import { CheckCircle2, Circle, GripVertical, Pencil, Trash2, type LucideIcon } from "lucide-react";

const CARD_ICONS = { grip: GripVertical, complete: Circle, completed: CheckCircle2, edit: Pencil, delete: Trash2 } satisfies Record<string, LucideIcon>;

export type CardIconName = keyof typeof CARD_ICONS;

const symbolId = (name: CardIconName) => `command-center-card-icon-${name}`;

/** The symbols the cards' icons point to; drawn once by the page. */
export function CardIconSymbols() {
  return (
    <svg aria-hidden="true" width="0" height="0" className="absolute overflow-hidden">
      {(Object.keys(CARD_ICONS) as CardIconName[]).map((name) => {
        const Icon = CARD_ICONS[name];
        return (
          <symbol key={name} id={symbolId(name)} viewBox="0 0 24 24">
            <Icon />
          </symbol>
        );
      })}
    </svg>
  );
}

/** One card icon, sized and coloured by `className` like the icon it stands for. */
export function CardIcon({ name, className }: { name: CardIconName; className: string }) {
  return (
    <svg aria-hidden="true" className={className}>
      <use href={`#${symbolId(name)}`} />
    </svg>
  );
}
