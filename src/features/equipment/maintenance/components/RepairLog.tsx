import { DateField, TextField } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { todayInTimeZone } from "@/lib/dates";
import { useResourceWrite } from "@/records/resourceWrite";
import type { RepairRecord } from "@/features/equipment/api/equipmentRecords";
import type { ErrorBanner } from "@/features/equipment/api/equipmentWrites";
import { formatBusinessDate } from "@/features/equipment/lib/equipmentDisplay";
import { logbookWrites } from "@/features/equipment/logbook/api/logbookWrites";
import { LogEntries } from "@/features/equipment/logbook/components/LogEntries";
import { AddRow, LogRow } from "@/features/equipment/logbook/components/logbookPieces";
import { useDeleteWithUndo } from "@/features/equipment/logbook/hooks/useDeleteWithUndo";
import { useEntryRow } from "@/features/equipment/logbook/hooks/useEntryRow";

const ESTIMATED_ROW_HEIGHT = 58;

/** "Repair History": the add row (date and issue) above the repairs, newest first. */
export function RepairLog({
  equipmentId,
  records,
  banner,
  shown,
}: {
  equipmentId: number;
  records: RepairRecord[];
  banner: ErrorBanner;
  /** Whether its section is open. */
  shown: boolean;
}) {
  const addition = useResourceWrite(logbookWrites.addRepair, banner);
  const row = useEntryRow({ date: todayInTimeZone(), issue: "" }, addition);
  const remove = useDeleteWithUndo(logbookWrites.deleteRepair, equipmentId, banner);
  const add = () =>
    void row.send(["issue"], (sent) => ({
      equipmentId,
      body: { repair_date: sent.date, issue: sent.issue.trim(), resolution: null, parts: null, cost: null, notes: null },
    }));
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
          <LogRow key={record.id} place={place} onDelete={() => remove(record)}>
            {formatBusinessDate(record.repair_date)} · {record.issue}
          </LogRow>
        )}
      />
    </>
  );
}
