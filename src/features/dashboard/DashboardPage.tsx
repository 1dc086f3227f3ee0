// The Overview: the user's widget cards in their saved order, with the dialogs
// that choose and reset them; employees go on to the time clock and a customer
// without projects is first offered the sample or their own business.
import { useState } from "react";
import { Navigate, useNavigate } from "react-router";
import { PageFrame } from "@/components/PageFrame";
import { ErrorNotice, primaryButtonClass, secondaryButtonClass } from "@/components/form";
import { useCurrentUser } from "@/lib/currentUser";
import { markStartup } from "@/lib/startupMarks";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import { useNavigationPreferences } from "@/lib/navigation/navigationPreferences";
import { useAllWorkspaceProjects } from "./api/dashboardProjects";
import { CustomizeDashboardDialog } from "./components/CustomizeDashboardDialog";
import { DashboardGrid, type DashboardGridProps } from "./components/DashboardGrid";
import { FirstRunChoicePanel, type FirstRunDestination } from "./components/FirstRunChoicePanel";
import { FirstUsefulSetup } from "./components/FirstUsefulSetup";
import { ResetLayoutDialog } from "./components/ResetLayoutDialog";
import { useDashboardLayout } from "./hooks/useDashboardLayout";
import { useFirstRunChoice } from "./hooks/useFirstRunChoice";
import { defaultDashboardLayout, withWidgetVisible } from "./lib/dashboardLayout";
import { moveWidget } from "./lib/moveWidget";
import type { DashboardWidgetId } from "./lib/dashboardWidgets";
import { visibleWidgetIds } from "./lib/widgetVisibility";
import { useWidgetContent } from "./widgets/useWidgetContent";

markStartup("dashboard-page");

export function DashboardPage() {
  const { data: user } = useCurrentUser();
  if (user?.role === "member") return <Navigate replace to="/app/employees" />;
  return <Overview />;
}

type OpenDialog = "customize" | "reset" | null;

function Overview() {
  const navigate = useNavigate();
  const { data: user } = useCurrentUser();
  const navigationHiddenIds = useNavigationPreferences((state) => state.hiddenIds);
  const projects = useAllWorkspaceProjects();
  const firstRun = useFirstRunChoice(projects.data);
  const { layout, applyChange, saving, saveError, firstLoad, loadFailed } = useDashboardLayout();
  const [dialog, setDialog] = useState<OpenDialog>(null);
  useAndroidBackLayer(dialog !== null, saving ? null : () => setDialog(null));

  if (firstRun.offered) {
    const choose = (destination: FirstRunDestination) => {
      firstRun.dismiss();
      navigate(destination);
    };
    return (
      <PageFrame>
        <FirstRunChoicePanel onChoose={choose} />
      </PageFrame>
    );
  }

  const visibleIds = visibleWidgetIds(layout, user, navigationHiddenIds);
  const reset = () => {
    applyChange(defaultDashboardLayout());
    setDialog(null);
  };

  return (
    <PageFrame
      title="Overview"
      actions={
        <>
          <button type="button" className={primaryButtonClass} onClick={() => setDialog("customize")}>
            Customize Dashboard
          </button>
          <button
            type="button"
            className={`${secondaryButtonClass} disabled:cursor-not-allowed disabled:opacity-50`}
            disabled={saving}
            onClick={() => setDialog("reset")}
          >
            Reset Layout
          </button>
        </>
      }
    >
      {firstLoad && (
        <p role="status" className="text-sm text-graphite">
          Loading dashboard layout…
        </p>
      )}
      {loadFailed && <ErrorNotice>The saved layout could not be loaded. The default layout is shown.</ErrorNotice>}
      {saveError && <ErrorNotice>{saveError}</ErrorNotice>}
      {projects.data?.length === 0 && <FirstUsefulSetup />}
      {!firstLoad && visibleIds.length === 0 ? (
        <div className="rounded-xl border border-dashed border-ink/20 p-8 text-center">
          <h2 className="text-lg font-semibold text-ink">Dashboard is empty.</h2>
          <p className="mt-2 text-sm text-graphite">
            Choose the widgets you want to see. Widgets also stay hidden when their application module is disabled.
          </p>
          <button type="button" className={`${primaryButtonClass} mx-auto mt-4`} onClick={() => setDialog("customize")}>
            Customize Dashboard
          </button>
        </div>
      ) : (
        <WidgetGrid
          visibleIds={visibleIds}
          saving={saving}
          onDrop={(draggedId, targetId) =>
            applyChange(
              { ...layout, order: moveWidget(layout.order, draggedId, targetId) },
              { ...layout, order: [...layout.order] },
            )
          }
        />
      )}
      {dialog === "customize" && (
        <CustomizeDashboardDialog
          layout={layout}
          user={user}
          navigationHiddenIds={navigationHiddenIds}
          saving={saving}
          onToggle={(id, visible) => applyChange(withWidgetVisible(layout, id, visible))}
          onClose={() => setDialog(null)}
        />
      )}
      {dialog === "reset" && <ResetLayoutDialog saving={saving} onReset={reset} onCancel={() => setDialog(null)} />}
    </PageFrame>
  );
}

/** The grid with each widget's content. */
function WidgetGrid(props: Omit<DashboardGridProps, "renderContent"> & { visibleIds: readonly DashboardWidgetId[] }) {
  const renderContent = useWidgetContent(props.visibleIds);
  return <DashboardGrid {...props} renderContent={renderContent} />;
}
