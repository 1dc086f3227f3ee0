// Public path of the session synchroniser, mounted by the boot.
export * from "./session/NativeSessionSync";
