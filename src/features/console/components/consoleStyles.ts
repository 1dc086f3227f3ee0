// Class names of the console's buttons and boxes.
const button =
  "inline-flex h-10 items-center justify-center gap-2 rounded-lg px-4 text-sm font-semibold transition focus-visible:outline-2 focus-visible:outline-icon-accent disabled:cursor-not-allowed disabled:opacity-60";

export const secondaryButtonClass = `${button} border border-ink/15 bg-surface text-ink hover:bg-linen`;
export const dangerButtonClass = `${button} bg-red-700 text-white hover:bg-red-800`;
export const successButtonClass = `${button} bg-green-700 text-white hover:bg-green-800`;
export const dangerOutlineButtonClass = `${button} border border-danger-border bg-danger-muted text-danger hover:bg-danger-muted/70`;
export const errorBoxClass = "rounded-lg border border-danger-border bg-danger-muted px-4 py-3 text-sm text-danger";
export const inputClass =
  "h-11 w-full rounded-lg border border-ink/15 bg-surface px-3 text-base text-ink outline-none transition focus:border-pine focus:ring-4 focus:ring-pine/10";
