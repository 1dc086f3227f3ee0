import type { ButtonHTMLAttributes, ReactNode } from "react";
import { LoaderCircle } from "lucide-react";

export interface BusyButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  /** The request this button started is under way. */
  busy: boolean;
  /** What the button reads meanwhile: "Saving…" unless told. */
  busyLabel?: ReactNode;
}

/**
 * A save or submit button that shows at once that it is working while its
 * request waits: its busy label, disabled, marked busy for assistive technology.
 * A submit button unless told otherwise.
 */
export function BusyButton({ busy, busyLabel = "Saving…", disabled, type = "submit", children, ...rest }: BusyButtonProps) {
  return (
    <button type={type} disabled={busy || disabled} aria-busy={busy || undefined} {...rest}>
      {busy ? busyLabel : children}
    </button>
  );
}

/** The busy label of a button that shows only an icon (its accessible name stays its own). */
export function BusySpinner() {
  return <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin" />;
}
