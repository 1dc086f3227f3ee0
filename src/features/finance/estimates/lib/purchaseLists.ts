// Material lines of a saved estimate grouped by the supplier that priced them.
import type { EstimateSnapshot, EstimateSnapshotLine } from "@/features/finance/api/financeRecords";
import { formatCents } from "@/records/money";

export const UNASSIGNED = "Manual / unassigned";

export interface PurchaseGroup {
  name: string;
  totalCents: number;
  lines: EstimateSnapshotLine[];
}

/** Groups in the order of their first line; labor lines are not bought. */
export function purchaseGroups(snapshot: EstimateSnapshot): PurchaseGroup[] {
  const groups = new Map<string, PurchaseGroup>();
  for (const line of snapshot.lines) {
    if (line.kind !== "material") continue;
    const name = line.supplier_name || UNASSIGNED;
    const group = groups.get(name) ?? { name, totalCents: 0, lines: [] };
    group.totalCents += line.cost_cents;
    group.lines.push(line);
    groups.set(name, group);
  }
  return [...groups.values()];
}

export function purchaseLineText(line: EstimateSnapshotLine): string {
  const missing = line.missing_price ? " · Missing supplier price" : "";
  return `${line.quantity} ${line.unit} · ${line.description} · SKU ${line.sku || "—"} · ${formatCents(line.cost_cents)}${missing}`;
}

/** The clipboard text: per group its name, then "qty unit | sku | description | amount" lines; groups apart by an empty line. */
export function purchaseListsText(groups: PurchaseGroup[]): string {
  return groups
    .map((group) =>
      [
        group.name,
        ...group.lines.map(
          (line) => `${line.quantity} ${line.unit} | ${line.sku ?? ""} | ${line.description} | ${formatCents(line.cost_cents)}`,
        ),
      ].join("\n"),
    )
    .join("\n\n");
}
