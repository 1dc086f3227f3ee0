import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function ContactsPage() {
  return <FeaturePlaceholder title="Contacts" />;
}
