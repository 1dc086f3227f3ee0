import { DateField, TextField } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { todayInTimeZone } from "@/lib/dates";
import { addRepairRecord, deleteRepairRecord } from "../api/equipmentApi";
import type { RepairRecord } from "../api/equipmentRecords";
import { formatBusinessDate } from "../lib/equipmentDisplay";
import { recreateBody } from "../lib/recreateBodies";
import { useEntryRow } from "../hooks/useEntryRow";
import { AddRow, LogList, LogRow, type LogbookWrites } from "./logbookPieces";

/** "Repair History": the add row (date and issue) above the repairs, newest first. */
export function RepairLog({
  equipmentId,
  records,
  writes,
}: {
  equipmentId: number;
  records: RepairRecord[];
  writes: LogbookWrites;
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
      <LogList empty="No records yet.">
        {records.map((record) => (
          <LogRow
            key={record.id}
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
        ))}
      </LogList>
    </>
  );
}
