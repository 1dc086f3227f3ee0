import { Field, formInputClass, formPanelClass, formSelectClass } from "@/components/form";
import type { TimelineFilters as Filters } from "../api/timelineApi";
import { CATEGORY_FILTERS, LISTABLE_OBJECT_TYPES } from "../lib/timelineLabels";

export function TimelineFilters({ filters, onChange }: { filters: Filters; onChange: (filters: Filters) => void }) {
  return (
    <section aria-label="Filter history" className={formPanelClass}>
      <h2 className="text-base font-semibold text-ink">Filter history</h2>
      <div className="grid gap-3 sm:grid-cols-3">
        <Field label="Timeline category">
          <select value={filters.category} onChange={(event) => onChange({ ...filters, category: event.target.value })} className={formSelectClass}>
            {CATEGORY_FILTERS.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Related object type">
          <select
            value={filters.objectType}
            onChange={(event) => {
              const objectType = event.target.value;
              onChange({ ...filters, objectType, objectId: objectType === "all" ? "" : filters.objectId });
            }}
            className={formSelectClass}
          >
            <option value="all">All objects</option>
            {LISTABLE_OBJECT_TYPES.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Related object ID">
          <input
            value={filters.objectId}
            onChange={(event) => onChange({ ...filters, objectId: event.target.value })}
            disabled={filters.objectType === "all"}
            placeholder="Object ID"
            inputMode="numeric"
            className={`${formInputClass} disabled:opacity-50`}
          />
        </Field>
      </div>
    </section>
  );
}
