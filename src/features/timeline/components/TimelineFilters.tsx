import { SelectField, TextField, formInputClass, formPanelClass } from "@/components/form";
import type { TimelineFilters as Filters } from "../api/timelineApi";
import { CATEGORY_FILTERS, LISTABLE_OBJECT_TYPES } from "../lib/timelineLabels";

const OBJECT_TYPE_FILTERS = [{ value: "all", label: "All objects" }, ...LISTABLE_OBJECT_TYPES];

export function TimelineFilters({ filters, onChange }: { filters: Filters; onChange: (filters: Filters) => void }) {
  return (
    <section aria-label="Filter history" className={formPanelClass}>
      <h2 className="text-base font-semibold text-ink">Filter history</h2>
      <div className="grid gap-3 sm:grid-cols-3">
        <SelectField
          label="Timeline category"
          value={filters.category}
          options={CATEGORY_FILTERS}
          onChange={(category) => onChange({ ...filters, category })}
        />
        <SelectField
          label="Related object type"
          value={filters.objectType}
          options={OBJECT_TYPE_FILTERS}
          onChange={(objectType) => onChange({ ...filters, objectType, objectId: objectType === "all" ? "" : filters.objectId })}
        />
        <TextField
          label="Related object ID"
          value={filters.objectId}
          onChange={(objectId) => onChange({ ...filters, objectId })}
          disabled={filters.objectType === "all"}
          placeholder="Object ID"
          inputMode="numeric"
          inputClassName={`${formInputClass} disabled:opacity-50`}
        />
      </div>
    </section>
  );
}
