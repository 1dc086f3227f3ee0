/** Controls of the contacts page that the shared form kit has no class for. */

/** A square icon button of a contact card. */
export const iconButtonClass =
  "inline-flex size-9 shrink-0 items-center justify-center rounded-lg text-graphite transition hover:bg-ink/5 focus-visible:outline-2 focus-visible:outline-icon-accent disabled:cursor-not-allowed disabled:opacity-50";

/** What the kit's buttons look like while they cannot be pressed. */
export const disabledLook = " disabled:cursor-not-allowed disabled:opacity-60";
