import { useId, useState, type ReactNode } from "react";

export interface ProjectPanel {
  id: string;
  label: string;
  content: ReactNode;
}

export interface ProjectPanelsProps {
  panels: readonly ProjectPanel[];
  /** Content of the "Reports" panel, appended when given. */
  reports?: ReactNode;
  initialPanel?: string | null;
}

/**
 * One panel open at a time below a toolbar of toggles. A panel is mounted when
 * first opened and stays mounted when closed, so what was typed in it stays.
 */
export function ProjectPanels({ panels, reports, initialPanel = null }: ProjectPanelsProps) {
  const [openPanel, setOpenPanel] = useState<string | null>(initialPanel);
  const [mounted, setMounted] = useState<ReadonlySet<string>>(() => new Set(initialPanel ? [initialPanel] : []));
  const baseId = useId();
  const all =
    reports === undefined || reports === null ? panels : [...panels, { id: "reports", label: "Reports", content: reports }];

  function toggle(id: string) {
    setMounted((current) => (current.has(id) ? current : new Set([...current, id])));
    setOpenPanel((current) => (current === id ? null : id));
  }

  return (
    <div className="flex flex-col gap-3">
      <div role="group" aria-label="Project setup" data-page-toolbar="" className="flex flex-wrap gap-2">
        {all.map((panel) => (
          <button
            key={panel.id}
            id={`${baseId}-${panel.id}-button`}
            type="button"
            aria-expanded={openPanel === panel.id}
            aria-controls={`${baseId}-${panel.id}`}
            data-header-variant={openPanel === panel.id ? "primary" : undefined}
            onClick={() => toggle(panel.id)}
          >
            {panel.label}
          </button>
        ))}
      </div>
      {all
        .filter((panel) => mounted.has(panel.id))
        .map((panel) => (
          <div
            key={panel.id}
            id={`${baseId}-${panel.id}`}
            role="region"
            aria-labelledby={`${baseId}-${panel.id}-button`}
            hidden={openPanel !== panel.id}
            className="rounded-xl border border-ink/10 bg-surface p-4"
          >
            {panel.content}
          </div>
        ))}
    </div>
  );
}
