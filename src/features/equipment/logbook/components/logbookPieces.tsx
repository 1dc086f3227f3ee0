/** The shared look of the logbook sections: a one-row add form and list rows with a trash button. */
import type { FormEvent, ReactNode } from "react";
import { Trash2 } from "lucide-react";
import { BusyButton, primaryButtonClass } from "@/components/form";

export function AddRow({
  label,
  busy,
  disabled,
  onSubmit,
  children,
}: {
  label: string;
  /** The entry is being added. */
  busy: boolean;
  disabled: boolean;
  onSubmit: () => void;
  children: ReactNode;
}) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!disabled && !busy) onSubmit();
  };
  return (
    <form
      aria-label={label}
      onSubmit={submit}
      className="mb-4 grid items-end gap-3 sm:grid-cols-[repeat(auto-fit,minmax(9rem,1fr))_auto]"
    >
      {children}
      <BusyButton busy={busy} busyLabel="Adding…" className={`${primaryButtonClass} disabled:opacity-60`} disabled={disabled}>
        Add
      </BusyButton>
    </form>
  );
}

export function LogList({ empty, children }: { empty: string; children: ReactNode[] }) {
  if (children.length === 0) {
    return <p className="rounded-lg border border-dashed border-ink/15 p-4 text-center text-sm text-graphite">{empty}</p>;
  }
  return <ul className="flex flex-col gap-2">{children}</ul>;
}

/** Where a row of a drawn-as-scrolled logbook sits: its place, its offset and the measuring of its height. */
export interface RowPlace {
  index: number;
  offset: number;
  /** None while the section is closed: hidden rows measure nothing, so they keep their estimated height. */
  measure?: (element: HTMLElement | null) => void;
}

/** The props a logbook row's `<li>` takes from its place; none in a plain list. */
export function placedRowProps(place: RowPlace | undefined, className = "") {
  if (!place) return { className };
  return {
    "data-index": place.index,
    ref: place.measure,
    className: `${className} absolute top-0 left-0 w-full`,
    style: { transform: `translateY(${place.offset}px)` },
  };
}

interface LogRowProps {
  children: ReactNode;
  deleteLabel?: string;
  onDelete: () => void;
  /** Further buttons before the trash button. */
  extra?: ReactNode;
  place?: RowPlace;
}

export function LogRow({ children, deleteLabel = "Delete", onDelete, extra, place }: LogRowProps) {
  return (
    <li {...placedRowProps(place, "flex items-start justify-between gap-3 rounded-lg border border-ink/10 p-3 text-sm")}>
      <div className="min-w-0 break-words">{children}</div>
      {extra}
      <button
        type="button"
        aria-label={deleteLabel}
        title={deleteLabel}
        onClick={onDelete}
        className="inline-flex size-9 shrink-0 items-center justify-center rounded-lg text-graphite hover:bg-ink/5 hover:text-red-700"
      >
        <Trash2 aria-hidden="true" className="size-4" />
      </button>
    </li>
  );
}
