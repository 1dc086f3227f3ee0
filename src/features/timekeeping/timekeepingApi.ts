// The timekeeping endpoints and records; the module lives in api/.
export * from "./api/timekeepingApi";
export { timekeepingKeys, timekeepingQueries } from "./api/timekeepingQueries";
