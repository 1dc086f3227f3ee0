/** The project templates client other features use. */
export * from "./api/projectTemplatesApi";
