import { useState } from "react";
import { PageFrame } from "@/components/PageFrame";
import { Field, ErrorNotice, formSelectClass } from "@/components/form";
import { dateInTimeZone } from "@/lib/businessTimezone";
import { useCurrentUser } from "@/lib/currentUser";
import { useBusinesses } from "@/records/businesses";
import { FinanceWorkspace } from "@/features/finance/workspace/components/FinanceWorkspace";

const usableLogo = (logo: string | null) => (logo && (logo.startsWith("https://") || logo.startsWith("data:image/")) ? logo : "");

/** Finances: pick a business, then its estimates, invoices, payments and tools. */
export function FinancePage() {
  const businesses = useBusinesses();
  const currentUser = useCurrentUser();
  const [pickedId, setPickedId] = useState<number | null>(null);
  const list = businesses.data?.businesses ?? [];
  const shown =
    list.find((business) => business.id === pickedId) ??
    list.find((business) => business.id === businesses.data?.active_business_id) ??
    list[0] ??
    null;

  return (
    <PageFrame
      title="Finances"
      actions={
        <Field label="Workspace">
          <select
            className={formSelectClass}
            value={shown?.id ?? ""}
            onChange={(event) => setPickedId(Number(event.target.value))}
          >
            {list.map((business) => (
              <option key={business.id} value={business.id}>
                {business.name}
              </option>
            ))}
          </select>
        </Field>
      }
    >
      {/* A failed refresh keeps the workspace, and the estimate being written in it, on screen. */}
      {businesses.isError && list.length === 0 ? (
        <ErrorNotice>Unable to load businesses.</ErrorNotice>
      ) : shown && currentUser.data ? (
        <FinanceWorkspace
          key={`${currentUser.data.email}:${shown.id}`}
          businessId={shown.id}
          canEdit={currentUser.data.role === "admin"}
          today={dateInTimeZone(shown.timezone)}
          company={shown.name}
          logo={usableLogo(shown.logo_url)}
        />
      ) : (
        <p>Select a business to begin.</p>
      )}
    </PageFrame>
  );
}
