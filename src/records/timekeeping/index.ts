/** Timekeeping: class codes, the projects and job sites of the time clock, shifts, time entries and their queries. */
export * from "./timekeepingApi";
export * from "./timekeepingRecords";
export * from "./timekeepingQueries";
export * from "./loadAllTimeEntries";
