import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function LeadsPage() {
  return <FeaturePlaceholder title="Leads" />;
}
