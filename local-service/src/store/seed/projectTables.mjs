// Names of the project tables. Their own module, so that the project seed and
// the member assignments can share them without importing each other
// in a circle.
export const PROJECTS = "projects";
export const PROJECT_ITEMS = "project-items";
export const PROJECT_SECTIONS = "project-sections";
export const PROJECT_TEMPLATES = "project-templates";
export const TEMPLATE_TASK_IDS = "project-template-tasks";
export const SUBCONTRACTORS = "subcontractors";
export const PROJECT_SUBCONTRACTORS = "project-subcontractors";
