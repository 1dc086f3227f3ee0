/** The page at /app/forms (the route table names this module). */
export { FieldFormsPage } from "./forms/FieldFormsPage";
