/**
 * Utility classes of the form controls. Pages put them on plain elements, so a
 * control keeps every native attribute and event without a wrapper component.
 */

// The sign-in and account pages: large controls on a white card.

/** Text, e-mail and password inputs of the account pages. */
export const largeInputClass =
  "h-12 w-full rounded-lg border border-control-border bg-white px-4 text-base outline-none transition focus:border-pine focus:ring-4 focus:ring-pine/10";

/** A select list beside `largeInputClass` inputs, with room for the platform's arrow. */
export const largeSelectClass = `${largeInputClass} pr-10`;

/** The full-width submit button of the account pages. */
// In the dark appearance the dark button sits on an almost equally dark card: a border gives it its shape.
export const largeButtonClass =
  "flex h-12 w-full items-center justify-center gap-2 rounded-lg border border-transparent bg-auth-panel px-4 text-sm font-semibold text-auth-panel-foreground transition hover:bg-auth-panel/90 disabled:cursor-not-allowed disabled:opacity-60 dark:border-ink/40";

// The application pages under /app: compact controls on the page surface. Every control's outline is the
// theme's control border, which stands out at 3:1 in both themes.

/** Inputs, text areas and select lists of the application pages. */
export const formInputClass = "block min-h-11 w-full rounded-lg border border-control-border bg-surface p-2 text-sm";
export const formSelectClass = formInputClass;

/** A neutral bordered button of an application form. */
export const formButtonClass =
  "min-h-11 rounded-lg border border-control-border bg-surface px-4 py-2 text-sm font-semibold disabled:opacity-50";

/** The bordered panel a form or an inline prompt sits in. */
export const formPanelClass = "space-y-4 rounded-xl border border-ink/10 bg-surface p-4";

/** The main action of a dialog or toolbar. */
export const primaryButtonClass =
  "flex h-11 items-center gap-2 rounded-lg bg-auth-panel px-4 text-sm font-semibold text-auth-panel-foreground transition hover:bg-auth-panel/90";

/** The other actions of a dialog or toolbar (cancel, back, dismiss). */
export const secondaryButtonClass =
  "h-11 rounded-lg border border-control-border px-4 text-sm font-semibold text-ink transition hover:bg-ink/5";

/** A secondary action outlined like a field, whose edge stays readable in both appearances. */
export const outlinedButtonClass =
  "h-11 rounded-lg border border-control-border px-4 text-sm font-semibold text-ink transition hover:bg-ink/5";

/** An action that removes something for good. */
export const dangerButtonClass =
  "flex h-11 items-center gap-2 rounded-lg bg-red-700 px-4 text-sm font-semibold text-white transition hover:bg-red-800";
