/** The look of the contacts page's form controls. */
export const inputClass =
  "block min-h-10 w-full min-w-0 rounded-lg border border-ink/15 bg-surface px-3 text-sm text-ink placeholder:text-graphite/70 focus:border-pine focus:ring-4 focus:ring-pine/10 focus:outline-none";

export const textareaClass = `${inputClass} py-2`;

export const primaryButtonClass =
  "inline-flex min-h-10 items-center justify-center gap-2 rounded-lg bg-pine px-4 text-sm font-semibold text-icon-inverse transition hover:bg-pine/90 disabled:cursor-not-allowed disabled:bg-disabled disabled:text-disabled-foreground";

export const secondaryButtonClass =
  "inline-flex min-h-10 items-center justify-center gap-2 rounded-lg border border-ink/15 px-4 text-sm font-semibold text-ink transition hover:bg-ink/5 disabled:cursor-not-allowed disabled:text-disabled-foreground";

export const iconButtonClass =
  "inline-flex size-9 shrink-0 items-center justify-center rounded-lg text-graphite transition hover:bg-ink/5 focus-visible:outline-2 focus-visible:outline-icon-accent disabled:cursor-not-allowed disabled:opacity-50";

export const alertClass = "rounded-lg border border-danger-border bg-danger-muted px-3 py-2 text-sm text-danger";
