// Public path of the subcontractors client; the records live in records/subcontractors.
export * from "@/records/subcontractors";
