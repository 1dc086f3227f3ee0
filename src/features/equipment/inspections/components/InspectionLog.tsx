import { useRef, type FormEvent } from "react";
import { Save } from "lucide-react";
import { Checkbox, DateField, Field, formInputClass, primaryButtonClass, BusyButton } from "@/components/form";
import { todayInTimeZone } from "@/lib/dates";
import { useResourceWrite } from "@/records/resourceWrite";
import type { Equipment, EquipmentInspection } from "@/features/equipment/api/equipmentRecords";
import type { ErrorBanner } from "@/features/equipment/api/equipmentWrites";
import { formatBusinessDate } from "@/features/equipment/lib/equipmentDisplay";
import { EQUIPMENT_STATUSES, enumLabel } from "@/features/equipment/lib/equipmentEnums";
import { parseInspectionItems } from "../lib/inspectionItems";
import { clearedInspection, inspectionBody, inspectionDraft, tickItem } from "../lib/inspectionDraft";
import { useDraft } from "@/features/equipment/hooks/useDraft";
import { ConditionFields } from "@/features/equipment/components/recordFields";
import { LogEntries } from "@/features/equipment/logbook/components/LogEntries";
import { LogRow } from "@/features/equipment/logbook/components/logbookPieces";
import { logbookWrites } from "@/features/equipment/logbook/api/logbookWrites";
import { useDeleteWithUndo } from "@/features/equipment/logbook/hooks/useDeleteWithUndo";

const ESTIMATED_ROW_HEIGHT = 58;

interface InspectionLogProps {
  equipment: Equipment;
  records: EquipmentInspection[];
  banner: ErrorBanner;
  /** Whether its section is open. */
  shown: boolean;
}

/** "Monthly Inspection": the inspection form (`EquipmentInspectionForm`) above the inspections. Mounted afresh per record. */
export function InspectionLog({ equipment, records, banner, shown }: InspectionLogProps) {
  const { draft, setDraft, change, set } = useDraft(() => inspectionDraft(equipment, todayInTimeZone()));
  const current = useRef(draft);
  current.current = draft;
  const addition = useResourceWrite(logbookWrites.addInspection, banner);
  const saving = addition.isPending;
  const remove = useDeleteWithUndo(logbookWrites.deleteInspection, equipment.id, banner);
  const items = parseInspectionItems(equipment.inspection_items);

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (saving) return;
    const sent = current.current;
    const cleared = clearedInspection(sent);
    setDraft(cleared);
    const outcome = await addition.run({ equipmentId: equipment.id, body: inspectionBody(sent) });
    if (outcome.ok) return;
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
          <LogRow key={record.id} place={place} onDelete={() => remove(record)}>
            {formatBusinessDate(record.inspection_date)} ·{" "}
            {record.status ? enumLabel(EQUIPMENT_STATUSES, record.status) : "Inspection"} · {record.location ?? "No location"}
          </LogRow>
        )}
      />
    </>
  );
}
