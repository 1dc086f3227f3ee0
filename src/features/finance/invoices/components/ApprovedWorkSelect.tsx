import { useMemo } from "react";
import { WindowedSelectField } from "@/components/form";
import type { WindowedSelectSection } from "@/components/WindowedSelect";
import type { Estimate } from "@/features/finance/api/financeRecords";
import { workNumber } from "../lib/invoiceRules";

interface ApprovedWorkSelectProps {
  offered: readonly Estimate[];
  value: string;
  onChange: (id: string) => void;
}

function workSections(offered: readonly Estimate[]): WindowedSelectSection[] {
  return [
    {
      key: "work",
      label: null,
      options: [
        { value: "", label: "Choose approved work" },
        ...offered.map((entry) => ({ value: String(entry.id), label: `${workNumber(entry)} · ${entry.snapshot.title}` })),
      ],
    },
  ];
}

/** Whether `value` names one of the offered works: a required choice without one stops the form. */
export const isOfferedWork = (offered: readonly Estimate[], value: string) =>
  value !== "" && offered.some((entry) => String(entry.id) === value);

/**
 * "Approved estimate / change order": the business's current approved estimates and change orders,
 * fully billed ones included. The list grows into the thousands, so it draws only the options in view.
 */
export function ApprovedWorkSelect({ offered, value, onChange }: ApprovedWorkSelectProps) {
  const sections = useMemo(() => workSections(offered), [offered]);
  return (
    <WindowedSelectField
      label="Approved estimate / change order"
      required
      value={value}
      sections={sections}
      onChange={onChange}
    />
  );
}
