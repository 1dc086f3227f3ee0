import { FeaturePlaceholder } from "../../components/layout/FeaturePlaceholder";

export function ChatPage() {
  return <FeaturePlaceholder title="Chat" />;
}
