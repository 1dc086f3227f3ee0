/** Leads: their records, activities and colour, and their queries. */
export * from "./leadsApi";
export type * from "./leadRecords";
