/** Subcontractors: their records, documents and payments, and the subcontractors of a project. */
export * from "./subcontractorsApi";
export * from "./subcontractorRecords";
