// Public path of the project templates client; the records live in records/projectTemplates.
export * from "@/records/projectTemplates";
