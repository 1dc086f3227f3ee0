import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function FieldNotesPage() {
  return <FeaturePlaceholder title="Projects" />;
}
