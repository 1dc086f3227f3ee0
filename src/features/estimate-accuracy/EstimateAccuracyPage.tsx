import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function EstimateAccuracyPage() {
  return <FeaturePlaceholder title="Labor Accuracy" />;
}
