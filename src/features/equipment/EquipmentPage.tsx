import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function EquipmentPage() {
  return <FeaturePlaceholder title="Equipment" />;
}
