import { COMPLIANCE_STATE_LABELS, DATED_ITEMS, itemState, w9State, type ComplianceState } from "../lib/compliance";
import type { Subcontractor } from "@/records/subcontractors";

const CHIP_COLOURS: Record<ComplianceState, string> = {
  waived: "border-sky-200 bg-sky-50 text-sky-800",
  current: "border-green-200 bg-green-50 text-green-800",
  expiring: "border-amber-200 bg-amber-50 text-amber-800",
  expired: "border-red-200 bg-red-50 text-red-800",
};

/** "GL: Expiring Soon", coloured by state. */
export function ComplianceChip({ label, state }: { label: string; state: ComplianceState }) {
  return (
    <span
      data-compliance-state={state}
      className={`inline-flex rounded-full border px-2 py-0.5 text-xs font-semibold ${CHIP_COLOURS[state]}`}
    >
      {label}: {COMPLIANCE_STATE_LABELS[state]}
    </span>
  );
}

/** The four compliance items of one subcontractor, each with the date or fact under its chip. */
export function ComplianceCard({ subcontractor }: { subcontractor: Subcontractor }) {
  const cells = DATED_ITEMS.map((item) => ({
    label: item.label,
    state: itemState(subcontractor, item),
    text: subcontractor[item.waiverField] ? "Waived / N/A" : (subcontractor[item.dateField] ?? "Missing"),
  }));
  const w9 = w9State(subcontractor);
  cells.push({ label: "W-9", state: w9, text: w9 === "waived" ? "Waived / N/A" : w9 === "current" ? "Received" : "Missing" });
  return (
    <section className="rounded-xl border border-ink/10 bg-surface p-4">
      <h3 className="mb-3 text-sm font-semibold tracking-wide text-graphite uppercase">Compliance</h3>
      <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-4">
        {cells.map((cell) => (
          <div key={cell.label} className="space-y-1">
            <ComplianceChip label={cell.label} state={cell.state} />
            <p className="text-sm text-graphite">{cell.text}</p>
          </div>
        ))}
      </div>
    </section>
  );
}
