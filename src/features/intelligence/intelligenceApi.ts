// Public path of the intelligence endpoints, shared with the dashboard.
export * from "./api/intelligenceApi";
