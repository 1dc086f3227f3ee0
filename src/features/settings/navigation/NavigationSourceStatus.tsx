import type { NavigationSource } from "@/lib/navigation/navigationPreferences";

interface NavigationSourceStatusProps {
  source: NavigationSource;
  loadedFromBackend: boolean;
  loadedAt: string | null;
  isSaving: boolean;
  error: boolean;
}

export function sourceLabel({
  source,
  loadedFromBackend,
  isSaving,
}: Pick<NavigationSourceStatusProps, "source" | "loadedFromBackend" | "isSaving">): string {
  if (isSaving) return "Saving to backend";
  if (source === "backend" && loadedFromBackend) return "Backend";
  if (source === "pending-save") return "Pending backend save";
  if (source === "cache") return "Local cache fallback";
  return "Default fallback";
}

/** The ISO text of a time in UTC with milliseconds, or the stored text itself when it is no valid time. */
export function checkedAtText(loadedAt: string): string {
  const time = new Date(loadedAt);
  return Number.isNaN(time.getTime()) ? loadedAt : time.toISOString();
}

/** Where the shown arrangement comes from, when it was last checked, and a refused save. */
export function NavigationSourceStatus(props: NavigationSourceStatusProps) {
  return (
    <div role="status" className="space-y-1 rounded-lg border border-ink/10 bg-ink/[0.03] px-3 py-2 text-sm text-graphite">
      <p>
        Navigation source: <span className="font-semibold text-ink">{sourceLabel(props)}</span>
      </p>
      {props.loadedAt ? <p>Last checked {checkedAtText(props.loadedAt)}</p> : null}
      {props.error ? <p className="text-red-700">Backend save failed. Previous settings were restored.</p> : null}
    </div>
  );
}
