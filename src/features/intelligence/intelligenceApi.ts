// Public path of the intelligence client; the records live in records/intelligence.
export * from "@/records/intelligence";
