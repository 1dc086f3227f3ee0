// Public path of the command center client; the records live in records/commandCenter.
export * from "@/records/commandCenter";
