import { DateField, TextField } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { todayInTimeZone } from "@/lib/dates";
import { addRepairRecord, deleteRepairRecord } from "@/features/equipment/api/equipmentApi";
import type { RepairRecord } from "@/features/equipment/api/equipmentRecords";
import { formatBusinessDate } from "@/features/equipment/lib/equipmentDisplay";
import { recreateBody } from "@/features/equipment/logbook/lib/recreateBodies";
import { useEntryRow } from "@/features/equipment/logbook/hooks/useEntryRow";
import { LogEntries } from "@/features/equipment/logbook/components/LogEntries";
import { AddRow, LogRow, type LogbookWrites } from "@/features/equipment/logbook/components/logbookPieces";

const ESTIMATED_ROW_HEIGHT = 58;

/** "Repair History": the add row (date and issue) above the repairs, newest first. */
export function RepairLog({
  equipmentId,
  records,
  writes,
  shown,
}: {
  equipmentId: number;
  records: RepairRecord[];
  writes: LogbookWrites;
  /** Whether its section is open. */
  shown: boolean;
}) {
  const row = useEntryRow({ date: todayInTimeZone(), issue: "" });
  const add = () =>
    row
      .send(["issue"], (sent) =>
        writes.write(
          () =>
            addRepairRecord(equipmentId, {
              repair_date: sent.date,
              issue: sent.issue.trim(),
              resolution: null,
              parts: null,
              cost: null,
              notes: null,
            }),
          "Repair record could not be added.",
        ),
      )
      .catch(() => undefined);
  return (
    <>
      <AddRow label="Add repair record" busy={row.saving} disabled={row.saving || isBlankText(row.values.issue)} onSubmit={add}>
        <DateField label="Date" value={row.values.date} onChange={row.set("date")} />
        <TextField label="Issue" value={row.values.issue} onChange={row.set("issue")} />
      </AddRow>
      <LogEntries
        items={records}
        empty="No records yet."
        shown={shown}
        estimatedHeight={ESTIMATED_ROW_HEIGHT}
        renderRow={(record, place) => (
          <LogRow
            key={record.id}
            place={place}
            onDelete={() =>
              writes.deleteWithUndo(
                "Repair record",
                () => deleteRepairRecord(record.id),
                () => addRepairRecord(equipmentId, recreateBody("repair", record)),
              )
            }
          >
            {formatBusinessDate(record.repair_date)} · {record.issue}
          </LogRow>
        )}
      />
    </>
  );
}
