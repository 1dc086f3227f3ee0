// Public path of the usage analytics.
export * from "./analytics/analytics";
