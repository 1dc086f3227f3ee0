/**
 * Corrects one shift's punches with a required reason. Times are typed in the
 * device's zone; a refused correction keeps every field as typed.
 */
import { useState, type FormEvent } from "react";
import { useQuery } from "@tanstack/react-query";
import {
  formInputClass,
  formPanelClass,
  formSelectClass,
  primaryButtonClass,
  secondaryButtonClass,
  BusyButton,
} from "@/components/form";
import { detectTimeZone } from "@/lib/businessTimezone";
import { useResourceWrite } from "@/records/resourceWrite";
import { type TimeEntry, timekeepingQueries } from "@/records/timekeeping";
import { timekeepingWrites } from "../api/timekeepingWrites";
import { correctionBody, startingDraft, type CorrectionDraft } from "../lib/correctionDraft";

const TEXT_LIMIT = 2000;

export interface PunchCorrectionFormProps {
  entry: TimeEntry;
  onDone: () => void;
}

export function PunchCorrectionForm({ entry, onDone }: PunchCorrectionFormProps) {
  const [draft, setDraft] = useState<CorrectionDraft>(() => startingDraft(entry));
  const [message, setMessage] = useState("");
  const tracking = entry.class_code_tracking_enabled === true;
  const classCodes = useQuery({ ...timekeepingQueries.allClassCodes(entry.business_id), enabled: tracking });
  const save = useResourceWrite(timekeepingWrites.correct);
  const change = (field: keyof CorrectionDraft) => (event: { target: { value: string } }) =>
    setDraft({ ...draft, [field]: event.target.value });

  async function submit(event: FormEvent) {
    event.preventDefault();
    const outcome = correctionBody(entry, draft);
    if ("error" in outcome) {
      setMessage(outcome.error);
      return;
    }
    setMessage("");
    // The form closes once the timesheet shows the corrected shift.
    if ((await save.run({ entryId: entry.id, body: outcome.body })).ok) onDone();
  }

  const recorded = entry.class_code
    ? `${entry.class_code} — ${entry.class_description ?? ""} (keep recorded classification)`
    : "Keep unclassified (existing shift)";
  const otherCodes = (classCodes.data ?? []).filter((code) => code.is_active && code.id !== entry.class_code_id);
  const shownMessage = message || (save.error ?? "");

  return (
    <form className={formPanelClass} aria-label="Correct punch" onSubmit={submit}>
      <h3 className="text-lg font-semibold">{`Correct ${entry.employee} · ${entry.project}`}</h3>
      <p className="text-sm text-graphite">
        {`Times below use your device’s timezone (${detectTimeZone()}). Leave Clock out blank to keep the shift open. The original punches stay in the correction history.`}
      </p>
      <label className="block">
        <span className="mb-2 block text-sm font-medium">Clock in</span>
        <input
          type="datetime-local"
          step={1}
          required
          className={formInputClass}
          value={draft.clockIn}
          onChange={change("clockIn")}
        />
      </label>
      <label className="block">
        <span className="mb-2 block text-sm font-medium">Clock out</span>
        <input type="datetime-local" step={1} className={formInputClass} value={draft.clockOut} onChange={change("clockOut")} />
      </label>
      {tracking && (
        <label className="block">
          <span className="mb-2 block text-sm font-medium">Workers’ Comp class code</span>
          <select
            aria-label="Correction class code"
            className={formSelectClass}
            value={draft.classCodeId}
            onChange={change("classCodeId")}
          >
            <option value={entry.class_code_id === null ? "" : String(entry.class_code_id)}>{recorded}</option>
            {otherCodes.map((code) => (
              <option key={code.id} value={code.id}>{`${code.code} — ${code.description}`}</option>
            ))}
          </select>
          {classCodes.isError && (
            <span role="alert" className="mt-2 block text-sm text-red-700">
              Unable to load class codes. Refresh before changing classification.
            </span>
          )}
        </label>
      )}
      <label className="block">
        <span className="mb-2 block text-sm font-medium">Notes</span>
        <textarea rows={3} maxLength={TEXT_LIMIT} className={formInputClass} value={draft.notes} onChange={change("notes")} />
      </label>
      <label className="block">
        <span className="mb-2 block text-sm font-medium">Required correction reason</span>
        <textarea
          rows={3}
          required
          maxLength={TEXT_LIMIT}
          className={formInputClass}
          value={draft.reason}
          onChange={change("reason")}
        />
      </label>
      <div className="flex flex-wrap gap-2">
        <BusyButton busy={save.isPending} className={primaryButtonClass} disabled={save.isPending}>
          Save correction
        </BusyButton>
        <button type="button" className={secondaryButtonClass} onClick={onDone}>
          Cancel
        </button>
      </div>
      {shownMessage && (
        <p role="alert" className="text-sm text-red-700">
          {shownMessage}
        </p>
      )}
    </form>
  );
}
