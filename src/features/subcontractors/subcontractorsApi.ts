/** The subcontractors client other features use. */
export * from "./api/subcontractorsApi";
