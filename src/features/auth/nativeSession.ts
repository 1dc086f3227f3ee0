// Public path of the page's side of the natively kept session.
export * from "./session/nativeSession";
