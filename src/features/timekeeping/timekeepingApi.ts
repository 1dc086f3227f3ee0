// Public path of the timekeeping client; the records live in records/timekeeping.
export * from "@/records/timekeeping";
export { formatClockTime, formatPunchTime } from "./lib/timeFormat";
