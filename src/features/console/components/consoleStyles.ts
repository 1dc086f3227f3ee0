// Console controls beyond the shared form kit.
import { dangerButtonClass, secondaryButtonClass } from "@/components/form";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

export const consoleSecondaryButtonClass = `inline-flex items-center justify-center ${secondaryButtonClass}${DISABLED}`;
export const consoleDangerButtonClass = `${dangerButtonClass}${DISABLED}`;
/** The confirmation of a restore: a green counterpart of the danger button. */
export const consoleSuccessButtonClass =
  "flex h-11 items-center gap-2 rounded-lg bg-green-700 px-4 text-sm font-semibold text-white transition hover:bg-green-800" +
  DISABLED;
/** A card's removal button: the danger colour without the weight of a confirmation. */
export const dangerOutlineButtonClass =
  "flex h-11 items-center gap-2 rounded-lg border border-danger-border bg-danger-muted px-4 text-sm font-semibold text-danger transition hover:bg-danger-muted/70";
/** A box in the danger colour (what blocks an irreversible action). */
export const dangerBoxClass = "rounded-lg border border-danger-border bg-danger-muted px-4 py-3 text-sm text-danger";
