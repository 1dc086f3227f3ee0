import { useState } from "react";
import { PencilLine } from "lucide-react";
import { DateField, NumberField, TextField } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { todayInTimeZone } from "@/lib/dates";
import { useResourceWrite } from "@/records/resourceWrite";
import type { Equipment, MaintenanceRecord } from "@/features/equipment/api/equipmentRecords";
import type { ErrorBanner } from "@/features/equipment/api/equipmentWrites";
import { formatBusinessDate } from "@/features/equipment/lib/equipmentDisplay";
import { numberText, numberValue } from "@/features/equipment/lib/formValues";
import { maintenanceDetails } from "../lib/maintenanceText";
import { useDeleteWithUndo } from "@/features/equipment/logbook/hooks/useDeleteWithUndo";
import { useEntryRow } from "@/features/equipment/logbook/hooks/useEntryRow";
import { LogEntries } from "@/features/equipment/logbook/components/LogEntries";
import { AddRow, LogRow } from "@/features/equipment/logbook/components/logbookPieces";
import { logbookWrites } from "@/features/equipment/logbook/api/logbookWrites";
import { MaintenanceRecordEditor } from "./MaintenanceRecordEditor";

interface MaintenanceLogProps {
  equipment: Equipment;
  records: MaintenanceRecord[];
  banner: ErrorBanner;
  /** Whether its section is open. */
  shown: boolean;
}

const ESTIMATED_ROW_HEIGHT = 70;

/** "Maintenance History": the add row above the records, newest first, each editable. Mounted afresh per record. */
export function MaintenanceLog({ equipment, records, banner, shown }: MaintenanceLogProps) {
  const addition = useResourceWrite(logbookWrites.addMaintenance, banner);
  const row = useEntryRow(
    { date: todayInTimeZone(), hoursMiles: numberText(equipment.current_hours_miles), work: "", cost: "" },
    addition,
  );
  const remove = useDeleteWithUndo(logbookWrites.deleteMaintenance, equipment.id, banner);
  const [editingId, setEditingId] = useState<number | null>(null);
  const add = () =>
    void row.send(["work", "cost"], (sent) => ({
      equipmentId: equipment.id,
      body: {
        service_date: sent.date,
        hours_miles: numberValue(sent.hoursMiles),
        work_performed: sent.work.trim(),
        parts_used: null,
        vendor: null,
        cost: numberValue(sent.cost),
        performed_by: null,
        notes: null,
      },
    }));

  return (
    <>
      <AddRow
        label="Add maintenance record"
        busy={row.saving}
        disabled={row.saving || isBlankText(row.values.work)}
        onSubmit={add}
      >
        <DateField label="Date" value={row.values.date} onChange={row.set("date")} />
        <NumberField label="Hours / Miles" step="0.1" value={row.values.hoursMiles} onChange={row.set("hoursMiles")} />
        <TextField label="Work Performed" value={row.values.work} onChange={row.set("work")} />
        <NumberField label="Cost" step="0.01" value={row.values.cost} onChange={row.set("cost")} />
      </AddRow>
      <LogEntries
        items={records}
        empty="No records yet."
        shown={shown}
        estimatedHeight={ESTIMATED_ROW_HEIGHT}
        pinnedId={editingId}
        renderRow={(record, place) =>
          record.id === editingId ? (
            <MaintenanceRecordEditor
              key={`${record.id}-${record.updated_at}`}
              record={record}
              banner={banner}
              onClose={() => setEditingId(null)}
              place={place}
            />
          ) : (
            <LogRow
              key={record.id}
              place={place}
              deleteLabel={`Delete maintenance record ${record.work_performed}`}
              onDelete={() => remove(record)}
              extra={
                <button
                  type="button"
                  aria-label={`Edit maintenance record ${record.work_performed}`}
                  title="Edit maintenance record"
                  onClick={() => setEditingId(record.id)}
                  className="inline-flex size-9 shrink-0 items-center justify-center rounded-lg text-graphite hover:bg-ink/5"
                >
                  <PencilLine aria-hidden="true" className="size-4" />
                </button>
              }
            >
              <span className="block font-semibold">
                {formatBusinessDate(record.service_date)} · {record.work_performed}
              </span>
              <span className="block text-graphite">{maintenanceDetails(record)}</span>
              {record.parts_used ? <span className="block">Parts: {record.parts_used}</span> : null}
              {record.notes ? <span className="block whitespace-pre-line">{record.notes}</span> : null}
            </LogRow>
          )
        }
      />
    </>
  );
}
