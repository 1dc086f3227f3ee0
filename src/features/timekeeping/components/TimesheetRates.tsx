/**
 * The owner's rates panel under the master timesheet: effective-dated hourly
 * base pay per employee and workers' comp premium per $100 of payroll per
 * class code, with the history of every rate saved. It reads nothing until
 * first opened; a save reads both reports again.
 */
import { useMemo, useState, type FormEvent } from "react";
import { useQuery } from "@tanstack/react-query";
import type { WindowedSelectSection } from "@/components/WindowedSelect";
import {
  BusyButton,
  ErrorNotice,
  Field,
  WindowedSelectField,
  formInputClass,
  formSelectClass,
  primaryButtonClass,
} from "@/components/form";
import { useResourceWrite } from "@/records/resourceWrite";
import { masterTimesheetQueries } from "../api/masterTimesheetApi";
import { timekeepingWrites } from "../api/timekeepingWrites";
import { workspaceUsersQueryOptions } from "@/records/workspaceUsers";
import { RateHistory } from "./RateHistory";
import { RATE_MAX, RATE_MIN, RATE_STEP, payableUsers, rateBody, rateHistory, type RateType } from "../lib/rateForm";

export const RATES_PANEL_ID = "timesheet-rates";

export interface TimesheetRatesProps {
  businessId: number;
  /** Today in the business zone: the first effective date offered. */
  today: string;
  open: boolean;
}

export function TimesheetRates({ businessId, today, open }: TimesheetRatesProps) {
  const [type, setType] = useState<RateType>("pay");
  const [subjectId, setSubjectId] = useState("");
  const [amount, setAmount] = useState("");
  const [effectiveOn, setEffectiveOn] = useState(today);
  const [status, setStatus] = useState("");

  const users = useQuery({ ...workspaceUsersQueryOptions(), enabled: open });
  const codes = useQuery({ ...masterTimesheetQueries.classCodes(businessId), enabled: open });
  const rates = useQuery({ ...masterTimesheetQueries.rates(businessId), enabled: open });

  const save = useResourceWrite(timekeepingWrites.saveRate, {
    onSuccess: () => {
      setStatus("Rate Saved");
      setAmount("");
    },
  });

  const failure = save.error ?? [users.error, codes.error, rates.error].find((error) => error)?.message;
  const history = useMemo(
    () => rateHistory(rates.data ?? [], users.data ?? [], codes.data ?? []),
    [rates.data, users.data, codes.data],
  );
  // Paid users grow with the business: their choice draws only the options in view.
  const employeeSections = useMemo<WindowedSelectSection[]>(
    () => [
      {
        key: "employees",
        label: null,
        options: [
          { value: "", label: "Select Employee" },
          ...payableUsers(users.data ?? []).map((user) => ({ value: String(user.tenant_user_id), label: user.full_name })),
        ],
      },
    ],
    [users.data],
  );
  const chooseSubject = (id: string) => {
    setSubjectId(id);
    setStatus("");
  };

  function submit(event: FormEvent) {
    event.preventDefault();
    setStatus("");
    void save.run({ businessId, body: rateBody(type, subjectId, effectiveOn, amount) });
  }

  return (
    <section
      id={RATES_PANEL_ID}
      hidden={!open}
      aria-labelledby="timesheet-rates-heading"
      className="space-y-4 rounded-xl border border-ink/10 bg-surface p-4"
    >
      <h3 id="timesheet-rates-heading" className="text-lg font-semibold">
        Pay &amp; Workers’ Comp Rates
      </h3>
      <p className="text-sm text-graphite">
        Enter hourly base pay for each employee and the premium per $100 of payroll for each class code. New effective dates
        preserve earlier rates.
      </p>
      <form className="grid gap-4 sm:grid-cols-2" onSubmit={submit}>
        <Field label="Rate Type">
          <select
            className={formSelectClass}
            value={type}
            onChange={(event) => {
              setType(event.target.value as RateType);
              setSubjectId("");
              setAmount("");
              setStatus("");
            }}
          >
            <option value="pay">Hourly Base Pay</option>
            <option value="comp">Workers’ Comp Per $100 Payroll</option>
          </select>
        </Field>
        {type === "pay" ? (
          <WindowedSelectField label="Employee" required value={subjectId} sections={employeeSections} onChange={chooseSubject} />
        ) : (
          <Field label="Class Code">
            <select
              className={formSelectClass}
              required
              value={subjectId}
              onChange={(event) => chooseSubject(event.target.value)}
            >
              <option value="">Select Class Code</option>
              {(codes.data ?? []).map((code) => (
                <option key={code.id} value={code.id}>
                  {`${code.code} — ${code.description}`}
                </option>
              ))}
            </select>
          </Field>
        )}
        <Field label={type === "pay" ? "Hourly Pay ($)" : "Premium Per $100 ($)"}>
          <input
            className={formInputClass}
            type="number"
            required
            min={RATE_MIN}
            max={RATE_MAX}
            step={RATE_STEP[type]}
            value={amount}
            onChange={(event) => setAmount(event.target.value)}
          />
        </Field>
        <Field label="Effective Date">
          <input
            className={formInputClass}
            type="date"
            required
            value={effectiveOn}
            onChange={(event) => setEffectiveOn(event.target.value)}
          />
        </Field>
        <div className="sm:col-span-2">
          <BusyButton busy={save.isPending} className={primaryButtonClass} disabled={save.isPending || subjectId === ""}>
            Save Rate
          </BusyButton>
        </div>
      </form>
      {failure && <ErrorNotice>{failure}</ErrorNotice>}
      <p role="status" className="text-sm">
        {status}
      </p>
      {history.length > 0 && <RateHistory lines={history} />}
    </section>
  );
}
