import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function TimelinePage() {
  return <FeaturePlaceholder title="Timeline" />;
}
