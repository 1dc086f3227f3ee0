import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function TimesheetsPage() {
  return <FeaturePlaceholder title="Timesheet" />;
}
