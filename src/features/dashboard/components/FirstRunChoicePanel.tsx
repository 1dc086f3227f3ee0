// The first thing a customer without projects sees: the sample or their own business.
import { primaryButtonClass, secondaryButtonClass } from "@/components/form";

export type FirstRunDestination = "/app/sample" | "/app/projects" | "/app";

export function FirstRunChoicePanel({ onChoose }: { onChoose: (destination: FirstRunDestination) => void }) {
  return (
    <section className="max-w-3xl" aria-labelledby="first-run-heading">
      <h1 id="first-run-heading" className="text-2xl font-semibold tracking-tight text-ink sm:text-3xl">
        Start with an example or your own business.
      </h1>
      <p className="mt-3 text-sm text-graphite">
        Explore a temporary sample to see projects and scheduling in action, or go directly to creating your first real project.
        This choice will not change your account.
      </p>
      <div className="mt-6 grid gap-4 sm:grid-cols-2">
        <div className="rounded-xl border border-ink/10 bg-surface p-4">
          <button type="button" className={primaryButtonClass} onClick={() => onChoose("/app/sample")}>
            Explore Sample
          </button>
          <p className="mt-3 text-sm text-graphite">
            Preview a populated Overview, sample project tasks, and a schedule change. Nothing is saved.
          </p>
        </div>
        <div className="rounded-xl border border-ink/10 bg-surface p-4">
          <button type="button" className={secondaryButtonClass} onClick={() => onChoose("/app/projects")}>
            Set Up My Business
          </button>
          <p className="mt-3 text-sm text-graphite">
            Create your first real project, add its tasks and planned hours, and generate its schedule.
          </p>
        </div>
      </div>
      <button
        type="button"
        className="mt-5 text-sm font-semibold text-ink underline underline-offset-4"
        onClick={() => onChoose("/app")}
      >
        Continue to Overview
      </button>
    </section>
  );
}
