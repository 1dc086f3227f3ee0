/** The equipment module: its calls, records, enumerations and the rules every editor shares. */
export * from "./api/equipmentApi";
export * from "./api/equipmentRecords";
export { equipmentKeys } from "./api/equipmentQueries";
export * from "./lib/equipmentEnums";
export * from "./lib/formValues";
export * from "./lib/equipmentDisplay";
export { DEFAULT_INSPECTION_ITEMS, parseInspectionItems } from "./inspections/lib/inspectionItems";
export { compareNatural, sortEquipment, sortDetail } from "./lib/naturalOrder";
export { normalizeNumber } from "./lib/normalizeNumbers";
