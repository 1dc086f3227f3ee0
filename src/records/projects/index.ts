/** Projects, their items and sections, and who is assigned to a project: the /field-notes client, records, and list queries; the writes are imported from their own modules. */
export * from "./projectsApi";
export * from "./projectRecords";
export * from "./projectQueries";
export * from "./projectAssignments";
