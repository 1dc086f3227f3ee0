import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function DashboardPage() {
  return <FeaturePlaceholder title="Overview" />;
}
