/**
 * The sample workspace: a fixed project whose tasks are scheduled one after
 * another, and one change of plan that moves the downstream dates. Nothing on
 * this page talks to the service or is stored.
 */
import { useEffect, useState, type ComponentType } from "react";
import { ArrowRight, CalendarDays, CheckCircle2, Clock3, Folder, RotateCcw, X } from "lucide-react";
import { useNavigate } from "react-router";
import { SAMPLE_BASE, SAMPLE_CHANGED, SAMPLE_PROJECT_NAME, type SampleOverviewValues } from "./sampleProject";
import { PageFrame } from "@/components/PageFrame";

const OVERVIEW_CARDS: { label: string; field: keyof SampleOverviewValues; icon: ComponentType<{ className?: string }> }[] = [
  { label: "Active projects", field: "activeProjects", icon: Folder },
  { label: "Tasks complete", field: "tasksComplete", icon: CheckCircle2 },
  { label: "Planned labor", field: "plannedLabor", icon: Clock3 },
  { label: "Estimated finish", field: "estimatedFinish", icon: CalendarDays },
];

export function SampleExperiencePage() {
  const navigate = useNavigate();
  const [changed, setChanged] = useState(false);
  const version = changed ? SAMPLE_CHANGED : SAMPLE_BASE;

  useEffect(() => {
    document.title = "Sample Workspace | VELMORA";
  }, []);

  return (
    <PageFrame>
      <div data-sample-experience="true" className="space-y-6">
        <section className="rounded-2xl border-2 border-dashed border-copper/70 bg-surface p-5 sm:p-6">
          <div className="flex flex-col gap-4 sm:flex-row sm:items-start sm:justify-between">
            <div className="max-w-3xl space-y-2">
              <p className="text-xs font-semibold uppercase tracking-wider text-warning">
                Sample / Demo — not your business data
              </p>
              <h1 className="text-2xl font-bold text-ink">See how VELMORA turns project tasks into a working schedule.</h1>
              <p className="text-sm leading-6 text-graphite">
                Everything on this page is temporary and stays in your browser. It does not create records, send notifications,
                connect calendars, affect reports, or count as activation.
              </p>
            </div>
            <button
              type="button"
              onClick={() => navigate("/app")}
              className="inline-flex shrink-0 items-center gap-2 rounded-lg border border-graphite/30 px-3 py-2 text-sm font-semibold text-ink hover:bg-linen"
            >
              <X className="h-4 w-4" aria-hidden="true" />
              Exit sample
            </button>
          </div>
        </section>

        <section aria-label="Sample Overview" className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-4">
          {OVERVIEW_CARDS.map(({ label, field, icon: Icon }) => (
            <div key={field} className="rounded-xl border border-graphite/15 bg-surface p-4" data-sample-card={field}>
              <Icon className="h-5 w-5 text-pine" aria-hidden="true" />
              <p className="mt-3 text-xs font-semibold uppercase tracking-wider text-graphite">{label}</p>
              <p className="mt-1 text-2xl font-bold text-ink">{version.overview[field]}</p>
            </div>
          ))}
        </section>

        <section className="rounded-2xl border border-graphite/15 bg-surface p-5 sm:p-6">
          <p className="text-xs font-semibold uppercase tracking-wider text-warning">Sample project</p>
          <h2 className="mt-1 text-xl font-bold text-ink">{SAMPLE_PROJECT_NAME}</h2>
          <p className="mt-1 text-sm text-graphite">Starts September 7 · Tasks schedule in order using planned hours.</p>
          <div className="mt-4 overflow-x-auto">
            <table className="w-full min-w-[620px] text-left text-sm">
              <thead>
                <tr className="border-b border-graphite/20 text-xs uppercase tracking-wider text-graphite">
                  <th className="py-2 pr-4 font-semibold">Task</th>
                  <th className="py-2 pr-4 font-semibold">Hours</th>
                  <th className="py-2 pr-4 font-semibold">Start</th>
                  <th className="py-2 font-semibold">Finish</th>
                </tr>
              </thead>
              <tbody>
                {version.rows.map((row) => (
                  <tr key={row.task} className="border-b border-graphite/10 text-ink">
                    <td className="py-3 pr-4 font-medium">{row.task}</td>
                    <td className="py-3 pr-4">{row.hours}</td>
                    <td className="py-3 pr-4">{row.start}</td>
                    <td className="py-3">{row.finish}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
          <div className="mt-4 flex flex-col gap-3 sm:flex-row sm:items-center sm:justify-between">
            <p className="text-sm text-graphite">
              {changed
                ? "Adding eight hours moved downstream work and the estimated finish to September 14."
                : "Try a schedule change to see downstream dates move automatically."}
            </p>
            <button
              type="button"
              onClick={() => setChanged((value) => !value)}
              className="inline-flex items-center gap-2 rounded-lg bg-pine px-4 py-2 text-sm font-semibold text-white hover:opacity-90"
            >
              <RotateCcw className="h-4 w-4" aria-hidden="true" />
              {changed ? "Reset sample" : "Add 8 hours to core work"}
            </button>
          </div>
        </section>

        <section className="rounded-2xl bg-[#234f49] p-6 text-[#f5f0e8]">
          <h2 className="text-xl font-bold">Ready to make it real?</h2>
          <p className="mt-2 max-w-3xl text-sm leading-6 text-[#f5f0e8]/85">
            Create your first real project, add at least two tasks with planned hours and a start date, then generate its
            schedule. That remains VELMORA’s activation milestone.
          </p>
          <div className="mt-4 flex flex-wrap gap-3">
            <button
              type="button"
              onClick={() => navigate("/app/projects")}
              className="inline-flex items-center gap-2 rounded-lg bg-[#f5f0e8] px-4 py-2 text-sm font-semibold text-[#234f49] hover:opacity-90"
            >
              Create my real project
              <ArrowRight className="h-4 w-4" aria-hidden="true" />
            </button>
            <button
              type="button"
              onClick={() => navigate("/app/project-templates")}
              className="inline-flex items-center rounded-lg border border-[#f5f0e8]/50 bg-transparent px-4 py-2 text-sm font-semibold text-[#f5f0e8] hover:bg-[#f5f0e8]/10"
            >
              Use a starter template
            </button>
          </div>
        </section>
      </div>
    </PageFrame>
  );
}

export default SampleExperiencePage;
