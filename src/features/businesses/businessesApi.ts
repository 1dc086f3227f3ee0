// Public path of the businesses client; the records live in records/businesses.
export * from "@/records/businesses";
