import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function FieldFormsPage() {
  return <FeaturePlaceholder title="Forms" />;
}
