import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

// Placeholder until the sample project lands.
export function SampleExperiencePage() {
  return <FeaturePlaceholder title="Sample Project" />;
}
