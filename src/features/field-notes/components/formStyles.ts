/** Control styles of the projects page's dialogs and panels. */
export const inputClass =
  "h-11 w-full rounded-lg border border-ink/15 bg-surface px-3 text-sm text-ink outline-none transition focus:border-pine focus:ring-4 focus:ring-pine/10 disabled:opacity-60";

export const primaryButtonClass =
  "inline-flex h-11 items-center justify-center gap-2 rounded-lg bg-pine px-4 text-sm font-semibold text-icon-inverse transition hover:bg-pine/90 disabled:cursor-not-allowed disabled:opacity-60";

export const secondaryButtonClass =
  "inline-flex h-11 items-center justify-center gap-2 rounded-lg border border-ink/15 bg-surface px-4 text-sm font-semibold text-ink transition hover:bg-linen disabled:cursor-not-allowed disabled:opacity-60";

export const alertClass = "rounded-lg border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700";
