import { useEffect, useRef, type ReactNode } from "react";
import { ChevronRight, type LucideIcon } from "lucide-react";

interface SettingsSectionProps {
  icon: LucideIcon;
  title: ReactNode;
  children?: ReactNode;
  collapsible?: boolean;
  defaultOpen?: boolean;
  /** Each new non-null value opens the disclosure again (a link to it followed while the page is open). */
  openRequest?: string | null;
  actions?: ReactNode;
  status?: string;
}

const titleClass = "text-sm font-semibold uppercase tracking-[0.14em] text-ink";

function IconTile({ icon: Icon }: { icon: LucideIcon }) {
  return (
    <span className="grid h-9 w-9 shrink-0 place-items-center rounded-lg bg-pine/10 text-pine" aria-hidden="true">
      <Icon size={18} />
    </span>
  );
}

/** One block of the settings page: a card, or a disclosure that starts closed unless told otherwise. */
export function SettingsSection({
  icon,
  title,
  children,
  collapsible = false,
  defaultOpen = false,
  openRequest = null,
  actions,
  status,
}: SettingsSectionProps) {
  const disclosure = useRef<HTMLDetailsElement>(null);
  // Opened in place: its content, and anything typed into it, stays.
  useEffect(() => {
    if (openRequest !== null && disclosure.current) disclosure.current.open = true;
  }, [openRequest]);
  if (collapsible) {
    return (
      <details ref={disclosure} open={defaultOpen} className="group rounded-xl border border-ink/10 bg-surface">
        <summary className="flex min-h-14 cursor-pointer list-none items-center gap-3 px-4 py-3 [&::-webkit-details-marker]:hidden">
          <ChevronRight size={16} aria-hidden="true" className="shrink-0 text-graphite transition group-open:rotate-90" />
          <IconTile icon={icon} />
          <h2 className={titleClass}>{title}</h2>
          {status ? (
            <span className="ml-auto rounded-full bg-ink/5 px-2.5 py-0.5 text-xs font-medium text-graphite">{status}</span>
          ) : null}
        </summary>
        <div className="border-t border-ink/10 p-4">{children}</div>
      </details>
    );
  }
  return (
    <section className="rounded-xl border border-ink/10 bg-surface p-4">
      <div className="mb-4 flex flex-wrap items-center gap-3">
        <IconTile icon={icon} />
        <h2 className={titleClass}>{title}</h2>
        {actions ? <div className="ml-auto">{actions}</div> : null}
      </div>
      {children}
    </section>
  );
}
