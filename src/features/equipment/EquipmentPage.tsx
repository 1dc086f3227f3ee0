/**
 * The equipment register of one business or of all: fleet counts, the list of
 * active or archived records, the new-record form and the selected record's
 * detail. Every write ends by reading the register, the details and the
 * timeline again; a refused one says why in the page's error banner (inside
 * the archive or delete question while that is open).
 */
import { useMemo, useReducer } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { ErrorNotice } from "@/components/form";
import { useBusinesses, type Business } from "@/records/businesses";
import { refreshReads, useResourceWrite } from "@/records/resourceWrite";
import { todayInTimeZone } from "@/lib/dates";
import { useEquipmentDetail, useEquipmentList } from "./api/equipmentQueries";
import type { Equipment, EquipmentScope, NewEquipmentBody } from "./api/equipmentRecords";
import { EQUIPMENT_READS, RefusedAfterArchive, equipmentWrites, type ErrorBanner } from "./api/equipmentWrites";
import { EquipmentActionDialog } from "./detail/components/EquipmentActionDialog";
import { EquipmentDetailPane } from "./detail/components/EquipmentDetailPane";
import { useOpenSections } from "./detail/hooks/useOpenSections";
import { equipmentPageReducer, initialEquipmentPageState } from "./lib/equipmentPageState";
import { useUpcomingSelection } from "./maintenance/hooks/useUpcomingSelection";
import { DiscardDraftDialog } from "./register/components/DiscardDraftDialog";
import { EquipmentList } from "./register/components/EquipmentList";
import { EquipmentPageFrame } from "./register/components/EquipmentPageFrame";
import { FleetCountCards } from "./register/components/FleetCountCards";
import { NewEquipmentForm } from "./register/components/NewEquipmentForm";
import { fleetCounts } from "./register/lib/fleetCounts";
import { DeleteReservationDialog } from "./reservations/components/DeleteReservationDialog";
import { ReserveEquipmentDialog } from "./reservations/components/ReserveEquipmentDialog";
import { useReservationDialogs } from "./reservations/hooks/useReservationDialogs";

export { EquipmentPriorityBadge, EquipmentStatusBadge } from "./components/EquipmentBadges";

const NO_BUSINESSES: Business[] = [];
const NO_EQUIPMENT: Equipment[] = [];

export function EquipmentPage() {
  const queryClient = useQueryClient();
  const businessesQuery = useBusinesses();
  const businesses = businessesQuery.data?.businesses ?? NO_BUSINESSES;
  const [state, dispatch] = useReducer(equipmentPageReducer, initialEquipmentPageState);
  const { archivedView, creating, action } = state;
  const sections = useOpenSections();
  const reservationDialogs = useReservationDialogs();
  const upcomingSelection = useUpcomingSelection();
  // Worked out at each drawing, so the reservations' key moves on after midnight in the default zone.
  const today = todayInTimeZone();

  const banner = useMemo<ErrorBanner>(
    () => ({ onSuccess: () => dispatch({ type: "errorCleared" }), onFailure: (text) => dispatch({ type: "failed", text }) }),
    [],
  );
  const create = useResourceWrite(equipmentWrites.create, {
    onSuccess: (record) => dispatch({ type: "created", id: record.id }),
    onFailure: banner.onFailure,
  });
  const actionDone = { onSuccess: () => dispatch({ type: "actionDone" }), onFailure: banner.onFailure };
  const archive = useResourceWrite(equipmentWrites.archive, actionDone);
  const deletePermanently = useResourceWrite(equipmentWrites.deletePermanently, {
    ...actionDone,
    onFailure: (text, failure) => {
      banner.onFailure(text);
      if (!(failure instanceof RefusedAfterArchive)) return;
      // The record is archived now: the dialog says so, a retry only deletes, and the lists show the truth.
      dispatch({ type: "archivedBeforeRefusal", at: new Date().toISOString() });
      void refreshReads(queryClient, EQUIPMENT_READS);
    },
  });
  const restore = useResourceWrite(equipmentWrites.restore, { onFailure: banner.onFailure });
  const actionRunning = archive.isPending || deletePermanently.isPending || restore.isPending;

  const scope: EquipmentScope = state.workspaceChoice ?? businessesQuery.data?.primary_business_id ?? "all";
  const listQuery = useEquipmentList(scope, archivedView, { enabled: businessesQuery.isSuccess });
  const list = listQuery.data ?? NO_EQUIPMENT;
  const shown = useMemo(() => list.filter((record) => (record.archived_at !== null) === archivedView), [list, archivedView]);
  const counts = useMemo(() => fleetCounts(shown), [shown]);
  const businessesById = useMemo(() => new Map(businesses.map((business) => [business.id, business])), [businesses]);
  const selected = creating ? null : (shown.find((record) => record.id === state.selectedId) ?? shown[0] ?? null);
  const detailQuery = useEquipmentDetail(selected?.id ?? null);
  const detail = selected && detailQuery.data?.equipment.id === selected.id ? detailQuery.data : null;
  const defaultBusinessId = typeof scope === "number" ? scope : (businesses[0]?.id ?? null);

  function confirmAction() {
    if (!action || actionRunning) return;
    dispatch({ type: "errorCleared" });
    void (action.kind === "archive" ? archive : deletePermanently).run(action.equipment);
  }

  async function restoreRecord(equipment: Equipment) {
    dispatch({ type: "errorCleared" });
    if ((await restore.run(equipment)).ok) dispatch({ type: "restored" });
  }

  return (
    <EquipmentPageFrame
      businesses={businesses}
      scope={scope}
      archived={archivedView}
      showNew={!archivedView && !creating}
      onNew={() => dispatch({ type: "newStarted", shownId: selected?.id ?? null })}
      onScopeChange={(next) => dispatch({ type: "scopeChosen", scope: next })}
      onArchivedChange={(archived) => dispatch({ type: "viewChosen", archived })}
    >
      {state.pageError && !action ? <ErrorNotice>{state.pageError}</ErrorNotice> : null}
      <FleetCountCards counts={counts} />
      {creating && (
        <NewEquipmentForm
          key={state.formGeneration}
          businesses={businesses}
          defaultBusinessId={defaultBusinessId}
          saving={create.isPending}
          onCreate={(body: NewEquipmentBody) => void create.run(body)}
          onLeave={(changed) => dispatch({ type: changed ? "discardAsked" : "formLeft" })}
        />
      )}
      <div className="grid items-start gap-6 lg:grid-cols-[360px_minmax(0,1fr)]">
        <EquipmentList
          records={shown}
          archived={archivedView}
          selectedId={selected?.id ?? null}
          businessesById={businessesById}
          onSelect={(id) => dispatch({ type: "recordChosen", id })}
        />
        {detail ? (
          <EquipmentDetailPane
            detail={detail}
            businesses={businesses}
            businessesById={businessesById}
            archivedView={archivedView}
            actionRunning={actionRunning}
            openSections={sections.open}
            onToggleSection={sections.toggle}
            onJumpToSection={sections.jumpTo}
            onArchive={() => dispatch({ type: "actionAsked", action: { kind: "archive", equipment: detail.equipment } })}
            onDelete={() => dispatch({ type: "actionAsked", action: { kind: "delete", equipment: detail.equipment } })}
            onRestore={() => void restoreRecord(detail.equipment)}
            banner={banner}
            today={today}
            reservationDialogs={reservationDialogs}
            upcomingSelection={upcomingSelection}
          />
        ) : (
          <p className="rounded-xl border border-dashed border-ink/15 p-8 text-center text-sm text-graphite">
            Select equipment to view details.
          </p>
        )}
      </div>
      {state.discardOpen && (
        <DiscardDraftDialog
          onKeepEditing={() => dispatch({ type: "discardDeclined" })}
          onDiscard={() => dispatch({ type: "formLeft" })}
        />
      )}
      {action && (
        <EquipmentActionDialog
          action={action}
          running={actionRunning}
          error={state.pageError}
          onCancel={() => (actionRunning ? undefined : dispatch({ type: "actionCancelled" }))}
          onConfirm={confirmAction}
        />
      )}
      {reservationDialogs.reserveFor && (
        <ReserveEquipmentDialog
          key={reservationDialogs.reserveFor.id}
          equipment={reservationDialogs.reserveFor}
          today={today}
          saving={reservationDialogs.reserving}
          error={reservationDialogs.reserveError}
          onReserve={reservationDialogs.reserve}
          onCancel={reservationDialogs.closeReserve}
        />
      )}
      {reservationDialogs.toDelete && (
        <DeleteReservationDialog
          reservation={reservationDialogs.toDelete}
          deleting={reservationDialogs.deleting}
          error={reservationDialogs.deleteError}
          onCancel={reservationDialogs.closeDelete}
          onConfirm={reservationDialogs.confirmDelete}
        />
      )}
    </EquipmentPageFrame>
  );
}
