import { useState, type ReactNode } from "react";
import { useQuery } from "@tanstack/react-query";
import { ErrorNotice, Field, formSelectClass } from "@/components/form";
import { useBusinesses } from "@/records/businesses";
import { businessWrites } from "@/records/businessWrites";
import { useResourceWrite } from "@/records/resourceWrite";
import { timekeepingQueries } from "@/records/timekeeping";
import { ClassCodeForm } from "./ClassCodeForm";
import { activeClassCodes, chosenBusinessId, classCodeStatusText } from "./classCodeStatus";

interface ClassCodeSettingsProps {
  /** Draws the section around its content, with the status as its summary chip. */
  renderSection: (content: ReactNode, status: string) => ReactNode;
}

/** The owner's workers' compensation class codes: tracking per business and the business's codes. */
export function ClassCodeSettings({ renderSection }: ClassCodeSettingsProps) {
  const businesses = useBusinesses();
  const [choice, setChoice] = useState<number | null>(null);
  const businessId = chosenBusinessId(businesses.data, choice);
  const business = businesses.data?.businesses.find((entry) => entry.id === businessId);
  const codes = useQuery({ ...timekeepingQueries.allClassCodes(businessId ?? 0), enabled: businessId !== null });
  const active = activeClassCodes(codes.data);

  const tracking = useResourceWrite(businessWrites.setClassCodeTracking);

  const failed = businesses.isError || (businessId !== null && codes.isError);
  const status = classCodeStatusText({
    failed,
    loading: businesses.isPending || (businessId !== null && codes.isPending),
    business,
    activeCount: active.length,
  });

  const content = (
    <div className="space-y-4 text-sm">
      <p className="text-ink">
        Add the classifications supplied by your insurer or payroll provider. VELMORA does not supply a classification list.
        Editing or deleting a code preserves recorded shifts.
      </p>
      <Field label="Business for class codes">
        <select
          className={formSelectClass}
          value={businessId ?? ""}
          onChange={(event) => {
            setChoice(Number(event.target.value));
            tracking.clearError();
          }}
        >
          {businesses.data?.businesses.map((entry) => (
            <option key={entry.id} value={entry.id}>
              {entry.name}
            </option>
          ))}
        </select>
      </Field>
      {business ? (
        <label className="flex items-center gap-2 text-ink">
          <input
            type="checkbox"
            checked={business.workers_comp_tracking_enabled}
            disabled={tracking.isPending}
            onChange={(event) => void tracking.run({ businessId: business.id, enabled: event.target.checked })}
          />
          Enable Workers’ Comp class-code tracking
        </label>
      ) : null}
      {tracking.error ? <ErrorNotice>{tracking.error}</ErrorNotice> : null}
      <p className="text-graphite">
        When enabled, every new Clock In requires a class code. Turning tracking off preserves recorded classifications.
      </p>
      {failed ? <ErrorNotice>Unable to load class codes. Please refresh.</ErrorNotice> : null}
      {businessId !== null ? <ClassCodeForm key={businessId} business={{ id: businessId }} /> : null}
      {businessId !== null && codes.isPending ? <p className="text-graphite">Loading class codes…</p> : null}
      {businessId !== null && codes.isSuccess && active.length === 0 ? (
        <p className="text-graphite">No class codes for this business yet.</p>
      ) : null}
      {active.length > 0 ? (
        <div className="space-y-2">
          {active.map((code) => (
            <details
              key={`${code.id}|${code.code}|${code.description}|${code.is_active}`}
              className="rounded-lg border border-ink/10 p-3"
            >
              <summary className="cursor-pointer font-medium text-ink">
                {code.code} — {code.description}
              </summary>
              <div className="mt-3">
                <ClassCodeForm business={{ id: code.business_id }} code={code} />
              </div>
            </details>
          ))}
        </div>
      ) : null}
    </div>
  );
  return <>{renderSection(content, status)}</>;
}
