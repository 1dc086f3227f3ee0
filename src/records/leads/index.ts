/** Leads: their records, activities and colour, and their queries. */
export * from "./leadsApi";
export * from "./leadWrites";
export type * from "./leadRecords";
