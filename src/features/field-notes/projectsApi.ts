/** The projects client other features use: the /field-notes wrappers, the records and the list queries. */
export * from "./api/projectsApi";
export * from "./api/projectRecords";
export * from "./api/projectQueries";
