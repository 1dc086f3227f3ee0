import { useRef, useState, type FormEvent } from "react";
import { Save } from "lucide-react";
import { Checkbox, DateField, Field, formInputClass, primaryButtonClass, BusyButton } from "@/components/form";
import { todayInTimeZone } from "@/lib/dates";
import { addEquipmentInspection, deleteEquipmentInspection } from "@/features/equipment/api/equipmentApi";
import type { Equipment, EquipmentInspection } from "@/features/equipment/api/equipmentRecords";
import { formatBusinessDate } from "@/features/equipment/lib/equipmentDisplay";
import { EQUIPMENT_STATUSES, enumLabel } from "@/features/equipment/lib/equipmentEnums";
import { parseInspectionItems } from "../lib/inspectionItems";
import { clearedInspection, inspectionBody, inspectionDraft, tickItem } from "../lib/inspectionDraft";
import { recreateBody } from "@/features/equipment/logbook/lib/recreateBodies";
import { useDraft } from "@/features/equipment/hooks/useDraft";
import { ConditionFields } from "@/features/equipment/components/recordFields";
import { LogEntries } from "@/features/equipment/logbook/components/LogEntries";
import { LogRow, type LogbookWrites } from "@/features/equipment/logbook/components/logbookPieces";

const ESTIMATED_ROW_HEIGHT = 58;

interface InspectionLogProps {
  equipment: Equipment;
  records: EquipmentInspection[];
  writes: LogbookWrites;
  /** Whether its section is open. */
  shown: boolean;
}

/** "Monthly Inspection": the inspection form (`EquipmentInspectionForm`) above the inspections. Mounted afresh per record. */
export function InspectionLog({ equipment, records, writes, shown }: InspectionLogProps) {
  const { draft, setDraft, change, set } = useDraft(() => inspectionDraft(equipment, todayInTimeZone()));
  const current = useRef(draft);
  current.current = draft;
  const [saving, setSaving] = useState(false);
  const items = parseInspectionItems(equipment.inspection_items);

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (saving) return;
    const sent = current.current;
    const cleared = clearedInspection(sent);
    setDraft(cleared);
    setSaving(true);
    try {
      await writes.write(() => addEquipmentInspection(equipment.id, inspectionBody(sent)), "Inspection could not be saved.");
    } catch {
      // The cleared checklist and texts come back unless the user started a new one meanwhile.
      setDraft((now) =>
        now.ticked.length === 0 && now.repairsNeeded === "" && now.notes === ""
          ? {
              ...now,
              ticked: sent.ticked,
              greased: sent.greased,
              fluidsOk: sent.fluidsOk,
              repairsNeeded: sent.repairsNeeded,
              notes: sent.notes,
            }
          : now,
      );
    } finally {
      setSaving(false);
    }
  }

  return (
    <>
      <form aria-label="Monthly inspection" onSubmit={submit} className="mb-4 space-y-3">
        <div className="grid items-end gap-3 sm:grid-cols-2 xl:grid-cols-3">
          <DateField label="Date" value={draft.date} onChange={set("date")} aria-required />
          <ConditionFields values={draft} onChange={change} />
          <BusyButton busy={saving} className={`${primaryButtonClass} disabled:opacity-60`} disabled={saving}>
            <Save aria-hidden="true" className="size-4" />
            Save Inspection
          </BusyButton>
        </div>
        <div className="flex flex-wrap gap-x-4">
          {items.map((item) => (
            <Checkbox
              key={item}
              label={item}
              checked={draft.ticked.includes(item)}
              onChange={(checked) => setDraft((now) => tickItem(now, item, checked))}
            />
          ))}
        </div>
        <div className="grid gap-3 sm:grid-cols-2">
          <Field label="Repairs Needed">
            <textarea
              className={formInputClass}
              rows={2}
              value={draft.repairsNeeded}
              onChange={(event) => set("repairsNeeded")(event.target.value)}
            />
          </Field>
          <Field label="Notes">
            <textarea
              className={formInputClass}
              rows={2}
              value={draft.notes}
              onChange={(event) => set("notes")(event.target.value)}
            />
          </Field>
        </div>
      </form>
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
                "Inspection",
                () => deleteEquipmentInspection(record.id),
                () => addEquipmentInspection(equipment.id, recreateBody("inspection", record)),
              )
            }
          >
            {formatBusinessDate(record.inspection_date)} ·{" "}
            {record.status ? enumLabel(EQUIPMENT_STATUSES, record.status) : "Inspection"} · {record.location ?? "No location"}
          </LogRow>
        )}
      />
    </>
  );
}
