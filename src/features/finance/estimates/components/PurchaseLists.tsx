import { memo, useState } from "react";
import { copyText } from "@/lib/copyText";
import { formButtonClass } from "@/components/form";
import { ShowMore, usePagedCount } from "@/components/ShowMore";
import type { EstimateSnapshot } from "@/features/finance/api/financeRecords";
import { purchaseGroups, purchaseLineText, purchaseListsText, type PurchaseGroup } from "../lib/purchaseLists";
import { formatCents } from "@/records/money";

/** The collapsible "Purchase lists by supplier": its lists are drawn only while it is open. */
export function PurchaseListsSection({ snapshot }: { snapshot: EstimateSnapshot }) {
  const [open, setOpen] = useState(false);
  return (
    <details onToggle={(event) => setOpen(event.currentTarget.open)}>
      <summary className="cursor-pointer font-semibold">Purchase lists by supplier</summary>
      {open ? (
        <div className="mt-2">
          <PurchaseLists snapshot={snapshot} />
        </div>
      ) : null}
    </details>
  );
}

/**
 * What to buy from whom: the saved estimate's material lines by supplier, with a copy for the order (drawn again
 * only for another snapshot). An estimate can hold thousands of lines, so each supplier's are drawn a page at a
 * time; the copy always holds them all.
 */
export const PurchaseLists = memo(function PurchaseLists({ snapshot }: { snapshot: EstimateSnapshot }) {
  const groups = purchaseGroups(snapshot);
  return (
    <div className="space-y-3">
      {groups.map((group) => (
        <PurchaseGroupList key={group.name} group={group} />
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

function PurchaseGroupList({ group }: { group: PurchaseGroup }) {
  const { shown, more } = usePagedCount(group.lines.length);
  return (
    <section>
      <h4 className="font-semibold">
        {group.name} · {formatCents(group.totalCents)}
      </h4>
      <ul className="list-disc pl-5 text-sm">
        {group.lines.slice(0, shown).map((line, index) => (
          <li key={index}>{purchaseLineText(line)}</li>
        ))}
      </ul>
      <ShowMore shown={shown} total={group.lines.length} onMore={more} />
    </section>
  );
}
