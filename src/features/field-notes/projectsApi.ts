// Public path of the projects client; the records live in records/projects.
export * from "@/records/projects";
