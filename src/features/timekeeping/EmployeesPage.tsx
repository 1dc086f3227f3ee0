import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function EmployeesPage() {
  return <FeaturePlaceholder title="Employees" />;
}
