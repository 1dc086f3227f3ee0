// Public path of the mobile application's foreground and background changes.
export * from "./session/mobileAppState";
