/** What an opened row of the week view shows: times, classification, notes, punches and correction history. */
import { formatPunchTime } from "../lib/timeFormat";
import { classificationLabel, punchResultLabel } from "../lib/punchLabels";
import type { CorrectionSnapshot, TimeEntry } from "@/records/timekeeping";

function snapshotLine(snapshot: CorrectionSnapshot, zone: string): string {
  const times = `${formatPunchTime(snapshot.clock_in_at, zone)} → ${formatPunchTime(snapshot.clock_out_at, zone)}`;
  return `${times} · ${snapshot.notes || "No notes"} · ${classificationLabel(snapshot.class_code, snapshot.class_description, "Unclassified")}`;
}

export function ShiftDetails({ entry, onCorrect }: { entry: TimeEntry; onCorrect?: (entry: TimeEntry) => void }) {
  const zone = entry.timezone;
  return (
    <div className="space-y-2 py-2 text-sm">
      <p className="font-medium">{`${entry.project} · ${formatPunchTime(entry.clock_in_at, zone)} → ${formatPunchTime(entry.clock_out_at, zone)}`}</p>
      <p>{`Workers’ Comp: ${classificationLabel(entry.class_code, entry.class_description, "Unclassified (existing record)")}`}</p>
      {entry.notes && <p className="whitespace-pre-line">{entry.notes}</p>}
      <ul aria-label="Punches">
        {entry.punches.map((punch, index) => (
          <li
            key={index}
          >{`Clock ${punch.kind}: ${punchResultLabel(punch.result)}${punch.location_error ? ` (${punch.location_error})` : ""}`}</li>
        ))}
      </ul>
      {entry.corrections.length > 0 && (
        <details>
          <summary className="cursor-pointer font-medium">Correction history</summary>
          <ul className="mt-1 space-y-2">
            {entry.corrections.map((correction) => (
              <li key={correction.id}>
                <p>{`${correction.actor} · ${formatPunchTime(correction.changed_at, zone)} · ${correction.reason}`}</p>
                <p>{`Before: ${snapshotLine(correction.original, zone)}`}</p>
                <p>{`After: ${snapshotLine(correction.corrected, zone)}`}</p>
              </li>
            ))}
          </ul>
        </details>
      )}
      {onCorrect && (
        <button
          type="button"
          className="min-h-11 rounded-lg border border-ink/20 px-4 py-2 font-semibold"
          onClick={() => onCorrect(entry)}
        >
          Correct punch
        </button>
      )}
    </div>
  );
}
