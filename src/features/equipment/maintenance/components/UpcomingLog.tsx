import { useState } from "react";
import { SelectionToolbar, copyText } from "@/components/copyForAi";
import { DateField, NumberField, SelectField, TextField } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { useResourceWrite } from "@/records/resourceWrite";
import type { Equipment, UpcomingMaintenance } from "@/features/equipment/api/equipmentRecords";
import type { ErrorBanner } from "@/features/equipment/api/equipmentWrites";
import { EQUIPMENT_PRIORITIES } from "@/features/equipment/lib/equipmentEnums";
import { numberValue, optionalDateValue } from "@/features/equipment/lib/formValues";
import { maintenanceDueText } from "../lib/maintenanceDue";
import { useDeleteWithUndo } from "@/features/equipment/logbook/hooks/useDeleteWithUndo";
import { useEntryRow } from "@/features/equipment/logbook/hooks/useEntryRow";
import type { UpcomingSelection } from "../hooks/useUpcomingSelection";
import { aiChecklistText, checklistText, copySelectedText, itemsToCopy, openItems } from "../lib/upcomingCopy";
import { EquipmentPriorityBadge } from "@/features/equipment/components/EquipmentBadges";
import { LogEntries } from "@/features/equipment/logbook/components/LogEntries";
import { AddRow, LogRow } from "@/features/equipment/logbook/components/logbookPieces";
import { logbookWrites } from "@/features/equipment/logbook/api/logbookWrites";

interface UpcomingLogProps {
  equipment: Equipment;
  items: UpcomingMaintenance[];
  banner: ErrorBanner;
  /** Whether its section is open. */
  shown: boolean;
  selection: UpcomingSelection;
}

const ESTIMATED_ROW_HEIGHT = 64;

/** "Upcoming Maintenance": the entry row (`UpcomingMaintenanceForm`) above the items, open ones first, due ones in danger colours. */
export function UpcomingLog({ equipment, items, banner, shown, selection }: UpcomingLogProps) {
  const addition = useResourceWrite(logbookWrites.addUpcoming, banner);
  const row = useEntryRow({ serviceItem: "", dueAt: "", dueDate: "" }, addition);
  const remove = useDeleteWithUndo(logbookWrites.deleteUpcoming, equipment.id, banner);
  const [priority, setPriority] = useState("medium");
  const add = () =>
    void row.send(["serviceItem", "dueAt", "dueDate"], (sent) => ({
      equipmentId: equipment.id,
      body: {
        service_item: sent.serviceItem.trim(),
        due_at_hours_miles: numberValue(sent.dueAt),
        due_date: optionalDateValue(sent.dueDate),
        current_hours_miles: equipment.current_hours_miles,
        priority,
        completed: false,
        notes: null,
      },
    }));

  const open = openItems(items);
  const toCopy = itemsToCopy(items, selection.selected);
  const copyAction = (label: string, text: () => string) => ({
    label,
    disabled: toCopy.length === 0,
    onCopy: () => void copyText(text()),
  });

  return (
    <>
      {open.length > 0 && (
        <div className="mb-3">
          <SelectionToolbar
            enabled={selection.enabled}
            selectedCount={selection.selected.size}
            totalCount={open.length}
            onToggleEnabled={selection.toggleEnabled}
            onSelectAll={() => selection.replace(open.map((item) => item.id))}
            onClear={selection.clear}
            copyActions={[
              copyAction("Copy Selected", () => copySelectedText(toCopy)),
              copyAction("Copy Checklist", () => checklistText(toCopy)),
              copyAction("Copy for AI", () => aiChecklistText(equipment.name, toCopy)),
            ]}
          />
        </div>
      )}
      <AddRow
        label="Add upcoming maintenance"
        busy={row.saving}
        disabled={row.saving || isBlankText(row.values.serviceItem)}
        onSubmit={add}
      >
        <TextField label="Service Item" value={row.values.serviceItem} onChange={row.set("serviceItem")} />
        <NumberField label="Due At" step="0.1" value={row.values.dueAt} onChange={row.set("dueAt")} />
        <DateField label="Due Date" value={row.values.dueDate} onChange={row.set("dueDate")} />
        <SelectField label="Priority" value={priority} options={EQUIPMENT_PRIORITIES} onChange={setPriority} />
      </AddRow>
      <LogEntries
        items={items}
        empty="No upcoming maintenance yet."
        shown={shown}
        estimatedHeight={ESTIMATED_ROW_HEIGHT}
        renderRow={(item, place) => {
          const due = maintenanceDueText(item);
          return (
            <LogRow
              key={item.id}
              place={place}
              onDelete={() => remove(item)}
              extra={<EquipmentPriorityBadge priority={item.priority} />}
            >
              <div className="flex items-start gap-2">
                {selection.enabled ? (
                  <input
                    type="checkbox"
                    className="mt-1"
                    aria-label={`Select ${item.service_item}`}
                    checked={selection.selected.has(item.id)}
                    onChange={() => selection.toggle(item.id)}
                  />
                ) : null}
                <span data-due={item.is_due ? "" : undefined} className={item.is_due ? "text-red-700" : undefined}>
                  <strong className="block">{item.service_item}</strong>
                  {due ? <span className="block">{due}</span> : null}
                </span>
              </div>
            </LogRow>
          );
        }}
      />
    </>
  );
}
