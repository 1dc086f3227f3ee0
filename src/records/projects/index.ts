/** Projects, their items and sections, and who is assigned to a project: the /field-notes client, records, list queries and writes. */
export * from "./projectsApi";
export * from "./projectRecords";
export * from "./projectQueries";
export * from "./projectAssignments";
export * from "./projectWrites";
export * from "./projectItemWrites";
export * from "./projectSectionWrites";
