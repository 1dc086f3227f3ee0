/** The icons every item card repeats, drawn once on the page as symbols that each card points to. */
import { CheckCircle2, Circle, GripVertical, Pencil, Trash2, type LucideIcon } from "lucide-react";
import { IconSymbols, SymbolIcon } from "@/components/IconSymbols";

const CARD_ICONS = {
  grip: GripVertical,
  complete: Circle,
  completed: CheckCircle2,
  edit: Pencil,
  delete: Trash2,
} satisfies Record<string, LucideIcon>;

export type CardIconName = keyof typeof CARD_ICONS;

const PREFIX = "command-center-card-icon";

/** The symbols the cards' icons point to; drawn once by the page. */
export function CardIconSymbols() {
  return <IconSymbols prefix={PREFIX} icons={CARD_ICONS} />;
}

/** One card icon, sized and coloured by `className` like the icon it stands for. */
export function CardIcon({ name, className }: { name: CardIconName; className: string }) {
  return <SymbolIcon id={`${PREFIX}-${name}`} className={className} />;
}
