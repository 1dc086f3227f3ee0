// Public path of the calendar client; the records live in records/calendar.
export * from "@/records/calendar";
