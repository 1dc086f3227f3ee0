import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function CommandCenterPage() {
  return <FeaturePlaceholder title="Command Center" />;
}
