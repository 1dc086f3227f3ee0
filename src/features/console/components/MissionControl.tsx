import { Link } from "react-router";
import { CONSOLE_SECTIONS } from "../lib/consoleSections";
import { ConsoleSectionHeading } from "./ConsoleSectionHeading";

/** The console's landing section: a way into every other section, drawn without any request. */
export function MissionControl() {
  return (
    <section>
      <ConsoleSectionHeading title="Mission Control">Choose what to work on.</ConsoleSectionHeading>
      <ul className="grid gap-3 sm:grid-cols-2 xl:grid-cols-3">
        {CONSOLE_SECTIONS.filter((section) => section.key !== "dashboard").map(({ key, path, label, icon: Icon }) => (
          <li key={key}>
            <Link
              to={path}
              className="flex items-center gap-3 rounded-xl border border-ink/10 bg-surface p-4 font-semibold text-ink shadow-sm transition hover:bg-linen"
            >
              <Icon aria-hidden="true" className="h-5 w-5 text-icon-accent" />
              {label}
            </Link>
          </li>
        ))}
      </ul>
    </section>
  );
}
