import { Field, formInputClass, formSelectClass } from "@/components/form";
import type { EstimateDraft } from "@/features/finance/api/financeRecords";
import { marginAsMarkup } from "@/features/finance/lib/estimateRules";

interface PricingControlsProps {
  draft: EstimateDraft;
  approved: boolean;
  onDraft: (fields: Partial<EstimateDraft>) => void;
}

/** A switch and the percent it turns on, the input disabled while the switch is off. */
function PercentSwitch(props: {
  name: string;
  on: boolean;
  value: string;
  onSwitch: (on: boolean) => void;
  onValue: (value: string) => void;
}) {
  const { name, on, value, onSwitch, onValue } = props;
  return (
    <div className="flex items-end gap-2">
      <input type="checkbox" role="switch" aria-label={name} checked={on} onChange={(event) => onSwitch(event.target.checked)} />
      <Field label={`${name} (%)`}>
        <input
          aria-label={`${name} %`}
          type="number"
          min="0"
          max="1000"
          step="0.01"
          className={formInputClass}
          disabled={!on}
          value={value}
          onChange={(event) => onValue(event.target.value)}
        />
      </Field>
    </div>
  );
}

/** Overhead, profit, tax and the discount of the estimate. */
export function PricingControls({ draft, approved, onDraft }: PricingControlsProps) {
  const overheadOn = draft.overhead_enabled ?? false;
  const profitOn = draft.profit_enabled ?? true;
  const discountMode = draft.discount_mode ?? "fixed";
  const profitShown = approved && draft.profit_mode === "margin" ? marginAsMarkup(draft.profit_percent) : draft.profit_percent;
  return (
    <div className="ml-auto max-w-md space-y-3">
      <PercentSwitch
        name="Overhead"
        on={overheadOn}
        value={draft.overhead_percent ?? "10"}
        onSwitch={(on) => onDraft({ overhead_enabled: on })}
        onValue={(value) => onDraft({ overhead_percent: value })}
      />
      <PercentSwitch
        name="Profit"
        on={profitOn}
        value={profitShown}
        onSwitch={(on) => onDraft({ profit_enabled: on })}
        onValue={(value) => onDraft({ profit_percent: value })}
      />
      <Field label="Tax (%)">
        <input
          aria-label="Tax %"
          type="number"
          min="0"
          max="100"
          step="0.000001"
          className={formInputClass}
          value={draft.tax_percent}
          onChange={(event) => onDraft({ tax_percent: event.target.value })}
        />
      </Field>
      <p className="text-sm text-graphite">
        Overhead and profit are each added to the subtotal before tax. Tax applies to checked line items.
      </p>
      <details>
        <summary className="cursor-pointer font-semibold">More Pricing Options</summary>
        <div className="mt-2 space-y-2">
          <Field label="Discount Type">
            <select
              className={formSelectClass}
              value={discountMode}
              onChange={(event) => onDraft({ discount_mode: event.target.value, discount: "0" })}
            >
              <option value="none">None</option>
              <option value="fixed">Dollar Amount</option>
              <option value="percent">Percentage</option>
            </select>
          </Field>
          {discountMode !== "none" ? (
            <>
              <Field label={discountMode === "percent" ? "Discount (%)" : "Discount ($)"}>
                <input
                  type="number"
                  min="0"
                  max={discountMode === "percent" ? "100" : undefined}
                  step="0.01"
                  className={formInputClass}
                  value={draft.discount}
                  onChange={(event) => onDraft({ discount: event.target.value })}
                />
              </Field>
              <p className="text-sm text-graphite">
                Percentage discounts use the original subtotal, before overhead, profit, and tax.
              </p>
            </>
          ) : null}
        </div>
      </details>
    </div>
  );
}
