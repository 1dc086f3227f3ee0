// Stand-in body for a page whose feature has not been built yet: it shows the page title.
import { PageFrame } from "../PageFrame";

export function FeaturePlaceholder({ title }: { title: string }) {
  return <PageFrame title={title} />;
}
