/** The calendar endpoints, records and cached reads, for every page that reads or writes the calendar. */
export * from "./api/calendarApi";
export * from "./api/calendarQueries";
export type * from "./api/calendarRecords";
