import { SubcontractorManager } from "./components/SubcontractorManager";

/** The subcontractor register (route /app/subcontractors, behind the "subcontractors" area). */
export function SubcontractorsPage() {
  return <SubcontractorManager />;
}
