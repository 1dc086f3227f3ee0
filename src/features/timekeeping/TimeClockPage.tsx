import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function TimeClockPage() {
  return <FeaturePlaceholder title="Time Clock" />;
}
