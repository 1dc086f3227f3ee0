import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function FinancePage() {
  return <FeaturePlaceholder title="Finances" />;
}
