import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function CompanyDocumentsPage() {
  return <FeaturePlaceholder title="Documents" />;
}
