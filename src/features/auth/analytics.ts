// Public path of the usage analytics; the module lives in lib/analytics.
export * from "@/lib/analytics";
