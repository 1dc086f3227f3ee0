import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function CalendarPage() {
  return <FeaturePlaceholder title="Calendar" />;
}
