import { Link } from "react-router";
import { primaryButtonClass } from "@/components/form";

/** The first steps shown above the widgets while the customer has no project. */
export function FirstUsefulSetup() {
  return (
    <section aria-labelledby="first-useful-setup-heading" className="mb-6 rounded-xl border border-ink/10 bg-surface p-5">
      <p className="text-xs font-semibold tracking-wide text-graphite uppercase">First useful setup</p>
      <h2 id="first-useful-setup-heading" className="mt-2 text-lg font-semibold text-ink">
        Create a real project, add tasks and planned hours, then generate its schedule.
      </h2>
      <p className="mt-2 text-sm text-graphite">
        Start blank or use a read-only starter template. Once the schedule is working, return here to customize navigation and
        dashboard widgets.
      </p>
      <Link to="/app/projects" className={`${primaryButtonClass} mt-4 inline-flex w-fit`}>
        Create your first project
      </Link>
    </section>
  );
}
