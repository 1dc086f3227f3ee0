// Public path of the session recovery, loaded by the boot on demand.
export * from "./session/SessionRecovery";
