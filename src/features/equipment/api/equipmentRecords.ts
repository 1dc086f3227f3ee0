/**
 * The equipment register as the page holds it: the records after their
 * numbers were normalised, and the bodies of the writes.
 */

export interface Equipment {
  id: number;
  business_id: number;
  name: string;
  /** A key of EQUIPMENT_TYPES; any other is shown as it is. */
  equipment_type: string;
  /** A key of EQUIPMENT_STATUSES; "in_service_monitor" only comes from the service. */
  status: string;
  /** The status beneath a monitored one; editors start from it when present. */
  base_status?: string | null;
  priority: string;
  year: number | null;
  make: string | null;
  model: string | null;
  serial_vin: string | null;
  location: string | null;
  current_hours_miles: number | null;
  hours_miles_na: boolean;
  fuel_type: string | null;
  primary_use: string | null;
  purchase_date: string | null;
  battery_date: string | null;
  battery_date_na: boolean;
  registration_due_date: string | null;
  notes: string | null;
  /** One item per line; null means the default list. */
  inspection_items: string | null;
  archived_at: string | null;
  is_archived: boolean;
}

interface LogbookRecord {
  id: number;
  equipment_id: number;
  created_at: string;
  updated_at: string;
}

export interface EquipmentInspection extends LogbookRecord {
  inspection_date: string;
  location: string | null;
  hours_miles: number | null;
  status: string | null;
  greased: boolean;
  fluids_ok: boolean;
  wear_items: string | null;
  safety_items: string | null;
  repairs_needed: string | null;
  priority: string;
  notes: string | null;
}

export interface MaintenanceRecord extends LogbookRecord {
  service_date: string;
  hours_miles: number | null;
  work_performed: string;
  parts_used: string | null;
  vendor: string | null;
  cost: number | null;
  performed_by: string | null;
  notes: string | null;
}

export interface UpcomingMaintenance extends LogbookRecord {
  service_item: string;
  due_at_hours_miles: number | null;
  due_date: string | null;
  current_hours_miles: number | null;
  priority: string;
  completed: boolean;
  notes: string | null;
  due_in: number | null;
  is_due: boolean;
}

export interface RepairRecord extends LogbookRecord {
  repair_date: string;
  issue: string;
  resolution: string | null;
  parts: string | null;
  cost: number | null;
  notes: string | null;
}

export interface EquipmentPart extends LogbookRecord {
  part: string;
  part_number: string | null;
  vendor: string | null;
  source_url: string | null;
  last_cost: number | null;
  quantity_on_hand: number | null;
  reorder: boolean;
  notes: string | null;
}

export interface EquipmentDetail {
  equipment: Equipment;
  inspections: EquipmentInspection[];
  maintenance_records: MaintenanceRecord[];
  upcoming_maintenance: UpcomingMaintenance[];
  repair_records: RepairRecord[];
  parts: EquipmentPart[];
}

/** A business id, or every business the user works in. */
export type EquipmentScope = number | "all";

/** The values the details editor sends. */
export interface EquipmentDetailsBody {
  business_id: number;
  name: string;
  equipment_type: string;
  year: number | null;
  make: string | null;
  model: string | null;
  serial_vin: string | null;
  fuel_type: string | null;
  primary_use: string | null;
  purchase_date: string | null;
  battery_date: string | null;
  battery_date_na: boolean;
  registration_due_date: string | null;
  inspection_items: string;
}

/** The values the quick update form sends. */
export interface EquipmentQuickUpdateBody {
  current_hours_miles: number | null;
  hours_miles_na: boolean;
  location: string | null;
  status: string;
  priority: string;
  notes: string | null;
}

/** A new record: the details, the field values and the archived flag (always false). */
export interface NewEquipmentBody extends Omit<EquipmentDetailsBody, "inspection_items">, EquipmentQuickUpdateBody {
  inspection_items: string;
  is_archived: false;
}

/** The bodies of the logbook writes; an undo may send further fields of the deleted record. */
export type LogbookBody = Record<string, unknown>;
