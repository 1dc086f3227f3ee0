// The workspace users endpoints and records; the module lives in api/.
export * from "./api/workspaceUsersApi";
