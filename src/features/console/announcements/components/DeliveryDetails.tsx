import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import type { ConsoleId } from "@/features/console/api/consoleRecords";
import { announcementReceiptsQuery } from "@/features/console/api/consoleQueries";
import { recipientState } from "../lib/announcementDelivery";
import { consoleSecondaryButtonClass } from "@/features/console/components/consoleStyles";

const PAGE_SIZE = 100;

/** The state of every recipient of one announcement, 100 to a page, read again every 15 s while open. */
export function DeliveryDetails({ announcementId }: { announcementId: ConsoleId }) {
  // Mounted anew whenever the details open, so they always start on the first page.
  const [offset, setOffset] = useState(0);
  const receipts = useQuery(announcementReceiptsQuery(announcementId, offset));

  return (
    <div className="mt-3 rounded-lg border border-ink/10 bg-linen p-3 text-sm" aria-label="Delivery details" role="region">
      {receipts.isPending && <p className="text-graphite">Loading delivery details…</p>}
      {receipts.isError && <p className="text-danger">{receipts.error.message}</p>}
      {receipts.isSuccess && (
        <ul className="space-y-1">
          {receipts.data.map((receipt) => (
            <li key={`${receipt.customer_id}:${receipt.auth_user_id}`} className="break-words text-ink">
              Customer {String(receipt.customer_id)} · User {String(receipt.auth_user_id)} · {recipientState(receipt)}
            </li>
          ))}
        </ul>
      )}
      <div className="mt-2 flex flex-wrap gap-2">
        {offset > 0 && (
          <button
            type="button"
            className={consoleSecondaryButtonClass}
            onClick={() => setOffset((value) => Math.max(0, value - PAGE_SIZE))}
          >
            Previous recipients
          </button>
        )}
        {receipts.data?.length === PAGE_SIZE && (
          <button type="button" className={consoleSecondaryButtonClass} onClick={() => setOffset((value) => value + PAGE_SIZE)}>
            More recipients
          </button>
        )}
      </div>
    </div>
  );
}
