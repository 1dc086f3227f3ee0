import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function SubcontractorsPage() {
  return <FeaturePlaceholder title="Subcontractors" />;
}
