/** The calendar endpoints and records, for every page that reads or writes the calendar. */
export * from "./api/calendarApi";
export type * from "./api/calendarRecords";
