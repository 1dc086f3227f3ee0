/**
 * The orders of the register and of a record's logbooks. Names compare in
 * natural order (case and accents aside, runs of digits by value: Unit 2 before
 * Unit 10) through one shared collator; business dates compare as texts.
 */
import type { Equipment, EquipmentDetail, UpcomingMaintenance } from "../api/equipmentRecords";

const collator = new Intl.Collator(undefined, { sensitivity: "base", numeric: true });

/** Natural order of two texts; a missing text counts as empty. */
export function compareNatural(a: string | null | undefined, b: string | null | undefined): number {
  return collator.compare(a ?? "", b ?? "");
}

/** Newest date first, records without a date last. */
function newestFirst(a: string | null | undefined, b: string | null | undefined): number {
  if (!a || !b) return (a ? 0 : 1) - (b ? 0 : 1);
  return a < b ? 1 : a > b ? -1 : 0;
}

const byId = (a: { id: number }, b: { id: number }) => a.id - b.id;

function sorted<T>(list: T[], compare: (a: T, b: T) => number): T[] {
  return [...list].sort(compare);
}

/** The register: name in natural order, ties by id. */
export function sortEquipment(list: Equipment[]): Equipment[] {
  return sorted(list, (a, b) => compareNatural(a.name, b.name) || byId(a, b));
}

/** Open items first, then dated before undated, earliest due date, item name, id. */
export function compareUpcoming(a: UpcomingMaintenance, b: UpcomingMaintenance): number {
  const open = Number(a.completed) - Number(b.completed);
  if (open !== 0) return open;
  const dated = (a.due_date ? 0 : 1) - (b.due_date ? 0 : 1);
  if (dated !== 0) return dated;
  if (a.due_date && b.due_date && a.due_date !== b.due_date) return a.due_date < b.due_date ? -1 : 1;
  return compareNatural(a.service_item, b.service_item) || byId(a, b);
}

/** Every logbook of a detail answer in its own order. */
export function sortDetail(detail: EquipmentDetail): EquipmentDetail {
  return {
    ...detail,
    inspections: sorted(detail.inspections, (a, b) => newestFirst(a.inspection_date, b.inspection_date) || byId(a, b)),
    maintenance_records: sorted(detail.maintenance_records, (a, b) => newestFirst(a.service_date, b.service_date) || byId(a, b)),
    upcoming_maintenance: sorted(detail.upcoming_maintenance, compareUpcoming),
    repair_records: sorted(detail.repair_records, (a, b) => newestFirst(a.repair_date, b.repair_date) || byId(a, b)),
    parts: sorted(detail.parts, (a, b) => compareNatural(a.part, b.part) || byId(a, b)),
  };
}
