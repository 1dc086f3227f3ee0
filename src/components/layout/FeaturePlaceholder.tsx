// Stand-in body for a page whose feature has not been built yet: it shows the page title.
import { PageHeader } from "../PageHeader";

export function FeaturePlaceholder({ title }: { title: string }) {
  return (
    <section className="px-4 pb-10 sm:px-6 lg:px-8">
      <PageHeader title={title} />
    </section>
  );
}
