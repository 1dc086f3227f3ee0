import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function ConsolePage() {
  return <FeaturePlaceholder title="Operator Console" />;
}
