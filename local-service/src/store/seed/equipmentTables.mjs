// Names of the equipment tables and the keys their records take. Their own
// module, so that the register's seed and the logbooks' entries can share them
// without importing each other in a circle.
export const EQUIPMENT = "equipment";
export const EQUIPMENT_INSPECTIONS = "equipment-inspections";
export const EQUIPMENT_MAINTENANCE = "equipment-maintenance";
export const EQUIPMENT_UPCOMING = "equipment-upcoming";
export const EQUIPMENT_REPAIRS = "equipment-repairs";
export const EQUIPMENT_PARTS = "equipment-parts";
/** Every logbook table, each record keyed to its equipment by `equipment_id`. */
export const EQUIPMENT_LOGBOOKS = [
  EQUIPMENT_INSPECTIONS,
  EQUIPMENT_MAINTENANCE,
  EQUIPMENT_UPCOMING,
  EQUIPMENT_REPAIRS,
  EQUIPMENT_PARTS,
];

export const EQUIPMENT_TYPE_KEYS = ["truck", "trailer", "mini_excavator", "other"];
export const EDITABLE_STATUS_KEYS = ["ready", "needs_attention", "out_of_service", "being_repaired"];
export const STATUS_KEYS = ["ready", "needs_attention", "out_of_service", "in_service_monitor", "being_repaired"];
export const PRIORITY_KEYS = ["low", "medium", "high", "critical"];
