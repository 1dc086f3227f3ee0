import { TextField } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import { useResourceWrite } from "@/records/resourceWrite";
import type { EquipmentPart } from "@/features/equipment/api/equipmentRecords";
import type { ErrorBanner } from "@/features/equipment/api/equipmentWrites";
import { textValue } from "@/features/equipment/lib/formValues";
import { logbookWrites } from "@/features/equipment/logbook/api/logbookWrites";
import { LogEntries } from "@/features/equipment/logbook/components/LogEntries";
import { AddRow, LogRow } from "@/features/equipment/logbook/components/logbookPieces";
import { useDeleteWithUndo } from "@/features/equipment/logbook/hooks/useDeleteWithUndo";
import { useEntryRow } from "@/features/equipment/logbook/hooks/useEntryRow";

const ESTIMATED_ROW_HEIGHT = 64;

/** "Parts Reference": the add row (part, number, vendor) above the parts in natural order. */
export function PartsLog({
  equipmentId,
  records,
  banner,
  shown,
}: {
  equipmentId: number;
  records: EquipmentPart[];
  banner: ErrorBanner;
  /** Whether its section is open. */
  shown: boolean;
}) {
  const addition = useResourceWrite(logbookWrites.addPart, banner);
  const row = useEntryRow({ part: "", partNumber: "", vendor: "" }, addition);
  const remove = useDeleteWithUndo(logbookWrites.deletePart, equipmentId, banner);
  const add = () =>
    void row.send(["part", "partNumber", "vendor"], (sent) => ({
      equipmentId,
      body: {
        part: sent.part.trim(),
        part_number: textValue(sent.partNumber),
        vendor: textValue(sent.vendor),
        source_url: null,
        last_cost: null,
        quantity_on_hand: null,
        reorder: false,
        notes: null,
      },
    }));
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
            <LogRow key={record.id} place={place} onDelete={() => remove(record)}>
              <strong className="block">{record.part}</strong>
              <span className="text-graphite">{reference || "No reference details"}</span>
            </LogRow>
          );
        }}
      />
    </>
  );
}
