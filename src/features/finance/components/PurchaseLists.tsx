import { memo } from "react";
import { copyText } from "@/lib/copyText";
import { formButtonClass } from "@/components/form";
import type { EstimateSnapshot } from "../api/financeRecords";
import { purchaseGroups, purchaseLineText, purchaseListsText } from "../lib/purchaseLists";
import { formatCents } from "@/records/money";

/** What to buy from whom: the saved estimate's material lines by supplier, with a copy for the order (drawn again only for another snapshot). */
export const PurchaseLists = memo(function PurchaseLists({ snapshot }: { snapshot: EstimateSnapshot }) {
  const groups = purchaseGroups(snapshot);
  return (
    <div className="space-y-3">
      {groups.map((group) => (
        <section key={group.name}>
          <h4 className="font-semibold">
            {group.name} · {formatCents(group.totalCents)}
          </h4>
          <ul className="list-disc pl-5 text-sm">
            {group.lines.map((line, index) => (
              <li key={index}>{purchaseLineText(line)}</li>
            ))}
          </ul>
        </section>
      ))}
      <button
        type="button"
        className={`${formButtonClass} print:hidden`}
        onClick={() => void copyText(purchaseListsText(groups))}
      >
        Copy purchase lists
      </button>
    </div>
  );
});
