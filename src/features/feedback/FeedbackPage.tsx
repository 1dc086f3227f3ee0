import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function FeedbackPage() {
  return <FeaturePlaceholder title="Improvements" />;
}
