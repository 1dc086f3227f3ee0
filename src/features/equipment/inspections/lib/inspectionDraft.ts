/** The monthly inspection form: ticking items in order, the grease and fluids flags, and the body it sends. */
import type { Equipment, LogbookBody } from "@/features/equipment/api/equipmentRecords";
import { editableStatusOf } from "@/features/equipment/lib/equipmentEnums";
import { numberText, numberValue, textValue } from "@/features/equipment/lib/formValues";

export interface InspectionDraft {
  date: string;
  hoursMiles: string;
  hoursMilesNa: boolean;
  location: string;
  status: string;
  priority: string;
  /** In the order of ticking. */
  ticked: string[];
  greased: boolean;
  fluidsOk: boolean;
  repairsNeeded: string;
  notes: string;
}

export function inspectionDraft(record: Equipment, today: string): InspectionDraft {
  return {
    date: today,
    hoursMiles: numberText(record.current_hours_miles),
    hoursMilesNa: record.hours_miles_na,
    location: record.location ?? "",
    status: editableStatusOf(record),
    priority: record.priority,
    ticked: [],
    greased: false,
    fluidsOk: false,
    repairsNeeded: "",
    notes: "",
  };
}

/** The draft after an item's box changed: the item joins or leaves the ticked list; "grease" and "fluids" (any case) move their flags. */
export function tickItem(draft: InspectionDraft, item: string, checked: boolean): InspectionDraft {
  const ticked = checked
    ? [...draft.ticked.filter((entry) => entry !== item), item]
    : draft.ticked.filter((entry) => entry !== item);
  const name = item.toLowerCase();
  return {
    ...draft,
    ticked,
    greased: name === "grease" ? checked : draft.greased,
    fluidsOk: name === "fluids" ? checked : draft.fluidsOk,
  };
}

export function inspectionBody(draft: InspectionDraft): LogbookBody {
  return {
    inspection_date: draft.date,
    location: textValue(draft.location),
    hours_miles: draft.hoursMilesNa ? null : numberValue(draft.hoursMiles),
    status: draft.status,
    priority: draft.priority,
    greased: draft.greased,
    fluids_ok: draft.fluidsOk,
    wear_items: null,
    safety_items: draft.ticked.length > 0 ? draft.ticked.join("\n") : null,
    repairs_needed: textValue(draft.repairsNeeded),
    notes: textValue(draft.notes),
  };
}

/** What a sent inspection leaves in the form: date, reading, place, status and priority. */
export function clearedInspection(draft: InspectionDraft): InspectionDraft {
  return { ...draft, ticked: [], greased: false, fluidsOk: false, repairsNeeded: "", notes: "" };
}
