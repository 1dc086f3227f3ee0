// Public path of the sign-in, account and session endpoint wrappers.
export * from "./api/authApi";
