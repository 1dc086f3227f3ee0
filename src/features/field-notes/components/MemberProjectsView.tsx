import { PageHeader } from "@/components/PageHeader";

/** What a member sees on the projects page. The member's project and task view follows with scheduling. */
export function MemberProjectsView() {
  return (
    <section className="px-4 pb-10 sm:px-6 lg:px-8">
      <PageHeader title="Projects" />
      <p className="text-sm text-graphite">Your assigned projects will be shown here.</p>
    </section>
  );
}
