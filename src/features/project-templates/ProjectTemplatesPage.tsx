import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function ProjectTemplatesPage() {
  return <FeaturePlaceholder title="Project Templates" />;
}
