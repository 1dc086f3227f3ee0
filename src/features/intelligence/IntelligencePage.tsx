import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function IntelligencePage() {
  return <FeaturePlaceholder title="Intelligence" />;
}
