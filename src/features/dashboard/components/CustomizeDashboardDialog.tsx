import { Dialog } from "@/components/Dialog";
import { primaryButtonClass } from "@/components/form";
import type { PermissionSubject } from "@/lib/permissions";
import type { DashboardLayout } from "../lib/dashboardLayout";
import { DASHBOARD_WIDGETS_BY_ID, type DashboardWidgetId } from "../lib/dashboardWidgets";
import { isModuleHidden, isWidgetAllowed } from "../lib/widgetVisibility";

export interface CustomizeDashboardDialogProps {
  layout: DashboardLayout;
  user: PermissionSubject | null | undefined;
  navigationHiddenIds: readonly string[];
  saving: boolean;
  onToggle: (id: DashboardWidgetId, visible: boolean) => void;
  onClose: () => void;
}

/** Switches widgets on and off; the ones the user may not open are not offered. */
export function CustomizeDashboardDialog({
  layout,
  user,
  navigationHiddenIds,
  saving,
  onToggle,
  onClose,
}: CustomizeDashboardDialogProps) {
  const offered = layout.order.filter((id) => isWidgetAllowed(id, user));
  return (
    <Dialog title="Customize Dashboard" onClose={onClose} closeLabel="Close dashboard customization" closeOnBackdrop>
      <p className="text-sm text-graphite">Choose which widgets appear. This does not change application modules in Settings.</p>
      <ul className="mt-4 space-y-2">
        {offered.map((id) => (
          <li key={id}>
            <label className="flex min-h-11 items-start gap-3 rounded-lg border border-ink/10 px-3 py-2">
              <input
                type="checkbox"
                className="mt-1 h-4 w-4"
                checked={!layout.hiddenIds.includes(id)}
                disabled={saving}
                onChange={(event) => onToggle(id, event.target.checked)}
              />
              <span className="min-w-0">
                <span className="block text-sm font-semibold text-ink">{DASHBOARD_WIDGETS_BY_ID[id].title}</span>
                {isModuleHidden(id, navigationHiddenIds) && (
                  <span className="block text-xs text-graphite">Module hidden in Settings</span>
                )}
              </span>
            </label>
          </li>
        ))}
      </ul>
      <div className="mt-5 flex justify-end">
        <button type="button" className={primaryButtonClass} onClick={onClose}>
          Done
        </button>
      </div>
    </Dialog>
  );
}
