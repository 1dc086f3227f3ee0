/** The leads client other modules use: the /leads wrappers, the records, the vocabulary and the query keys. */
export * from "./api/leadsApi";
export type * from "./api/leadRecords";
export * from "./lib/leadVocabulary";
