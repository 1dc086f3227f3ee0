// Public path of the leads client; the records live in records/leads, the vocabulary in lib/.
export * from "@/records/leads";
export * from "./lib/leadVocabulary";
