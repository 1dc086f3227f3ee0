import { TextField } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { addEquipmentPart, deleteEquipmentPart } from "@/features/equipment/api/equipmentApi";
import type { EquipmentPart } from "@/features/equipment/api/equipmentRecords";
import { textValue } from "@/features/equipment/lib/formValues";
import { recreateBody } from "@/features/equipment/logbook/lib/recreateBodies";
import { useEntryRow } from "@/features/equipment/logbook/hooks/useEntryRow";
import { LogEntries } from "@/features/equipment/logbook/components/LogEntries";
import { AddRow, LogRow, type LogbookWrites } from "@/features/equipment/logbook/components/logbookPieces";

const ESTIMATED_ROW_HEIGHT = 64;

/** "Parts Reference": the add row (part, number, vendor) above the parts in natural order. */
export function PartsLog({
  equipmentId,
  records,
  writes,
  shown,
}: {
  equipmentId: number;
  records: EquipmentPart[];
  writes: LogbookWrites;
  /** Whether its section is open. */
  shown: boolean;
}) {
  const row = useEntryRow({ part: "", partNumber: "", vendor: "" });
  const add = () =>
    row
      .send(["part", "partNumber", "vendor"], (sent) =>
        writes.write(
          () =>
            addEquipmentPart(equipmentId, {
              part: sent.part.trim(),
              part_number: textValue(sent.partNumber),
              vendor: textValue(sent.vendor),
              source_url: null,
              last_cost: null,
              quantity_on_hand: null,
              reorder: false,
              notes: null,
            }),
          "Part reference could not be added.",
        ),
      )
      .catch(() => undefined);
  return (
    <>
      <AddRow label="Add part reference" busy={row.saving} disabled={row.saving || isBlankText(row.values.part)} onSubmit={add}>
        <TextField label="Part" value={row.values.part} onChange={row.set("part")} />
        <TextField label="Part Number" value={row.values.partNumber} onChange={row.set("partNumber")} />
        <TextField label="Vendor" value={row.values.vendor} onChange={row.set("vendor")} />
      </AddRow>
      <LogEntries
        items={records}
        empty="No parts reference yet."
        shown={shown}
        estimatedHeight={ESTIMATED_ROW_HEIGHT}
        renderRow={(record, place) => {
          const reference = [record.part_number, record.vendor].filter(Boolean).join(" · ");
          return (
            <LogRow
              key={record.id}
              place={place}
              onDelete={() =>
                writes.deleteWithUndo(
                  "Part reference",
                  () => deleteEquipmentPart(record.id),
                  () => addEquipmentPart(equipmentId, recreateBody("part", record)),
                )
              }
            >
              <strong className="block">{record.part}</strong>
              <span className="text-graphite">{reference || "No reference details"}</span>
            </LogRow>
          );
        }}
      />
    </>
  );
}
