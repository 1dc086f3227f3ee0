/** The calendar: its range and agenda reads, events, equipment reservations, exports and provider connections. */
export * from "./calendarApi";
export * from "./calendarQueries";
export type * from "./calendarRecords";
