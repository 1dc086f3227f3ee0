// Public path of the legal agreements and the public site's links.
export * from "./lib/legal";
