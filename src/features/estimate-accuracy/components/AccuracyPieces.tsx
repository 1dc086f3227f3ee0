/** The small building blocks of the accuracy page: metric cards, panels, empty states and stats. */
import type { ReactNode } from "react";

export function AccuracyMetricCard({
  icon,
  label,
  value,
  helper,
  tone = "default",
}: {
  icon: ReactNode;
  label: string;
  value: ReactNode;
  helper?: ReactNode;
  tone?: "default" | "warning";
}) {
  return (
    <section aria-label={label} className="rounded-xl border border-ink/10 bg-surface p-4 shadow-sm">
      <p className="flex items-center gap-2 text-sm font-semibold text-graphite">
        <span aria-hidden="true" className="text-icon-accent">
          {icon}
        </span>
        {label}
      </p>
      <p data-tone={tone} className={`mt-2 text-2xl font-bold ${tone === "warning" ? "text-amber-700" : "text-ink"}`}>
        {value}
      </p>
      {helper && <p className="mt-1 text-xs text-graphite">{helper}</p>}
    </section>
  );
}

export function AccuracyPanel({
  title,
  description,
  children,
  className = "",
}: {
  title: string;
  description: string;
  children: ReactNode;
  className?: string;
}) {
  return (
    <section aria-label={title} className={`min-w-0 space-y-4 rounded-xl border border-ink/10 bg-surface p-4 ${className}`}>
      <div>
        <h2 className="text-lg font-semibold text-ink">{title}</h2>
        <p className="text-sm text-graphite">{description}</p>
      </div>
      {children}
    </section>
  );
}

export function AccuracyEmptyState({ title, description }: { title: string; description: string }) {
  return (
    <div className="rounded-xl border border-dashed border-ink/20 p-6 text-center">
      <p className="font-semibold text-ink">{title}</p>
      <p className="mt-1 text-sm text-graphite">{description}</p>
    </div>
  );
}

export function AccuracyStat({ label, value }: { label: string; value: ReactNode }) {
  return (
    <div>
      <p className="text-xs font-semibold tracking-wide text-graphite uppercase">{label}</p>
      <p className="font-bold text-ink">{value}</p>
    </div>
  );
}

/** A dot in the business colour. */
export function BusinessDot({ color }: { color: string }) {
  return (
    <span aria-hidden="true" className="inline-block h-2.5 w-2.5 shrink-0 rounded-full" style={{ backgroundColor: color }} />
  );
}

export const tableClass = "w-full min-w-[36rem] text-left text-sm";
export const headerCellClass = "border-b border-ink/10 px-3 py-2 font-semibold text-graphite";
export const cellClass = "border-b border-ink/5 px-3 py-2 align-top";

/**
 * A table of plain column headings that scrolls sideways when narrow. Nothing in it takes the focus, so the scrolling
 * box does, named `label`, for the keyboard to scroll it.
 */
export function AccuracyTable({ label, columns, children }: { label: string; columns: readonly string[]; children: ReactNode }) {
  return (
    <div
      role="region"
      aria-label={label}
      tabIndex={0}
      className="overflow-x-auto rounded-lg focus-visible:outline-2 focus-visible:outline-icon-accent"
    >
      <table className={tableClass}>
        <thead>
          <tr>
            {columns.map((label) => (
              <th key={label} scope="col" className={headerCellClass}>
                {label}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>{children}</tbody>
      </table>
    </div>
  );
}
