/**
 * The equipment register of one business or of all: fleet counts, the list of
 * active or archived records, the new-record form and the selected record's
 * detail. Every write ends by reading the register, the details and the
 * timeline again.
 */
import { useMemo, useState } from "react";
import { ErrorNotice } from "@/components/form";
import { useBusinesses, type Business } from "@/records/businesses";
import { todayInTimeZone } from "@/lib/dates";
import {
  archiveEquipment,
  createEquipment,
  deleteEquipmentPermanently,
  quickUpdateEquipment,
  restoreEquipment,
  updateEquipment,
} from "./api/equipmentApi";
import { useEquipmentDetail, useEquipmentList } from "./api/equipmentQueries";
import type {
  Equipment,
  EquipmentDetailsBody,
  EquipmentQuickUpdateBody,
  EquipmentScope,
  NewEquipmentBody,
} from "./api/equipmentRecords";
import { DeleteReservationDialog } from "./reservations/components/DeleteReservationDialog";
import { DiscardDraftDialog } from "./register/components/DiscardDraftDialog";
import { EquipmentActionDialog, type EquipmentAction } from "./detail/components/EquipmentActionDialog";
import { EquipmentDetailPane } from "./detail/components/EquipmentDetailPane";
import { EquipmentList } from "./register/components/EquipmentList";
import { EquipmentPageFrame } from "./register/components/EquipmentPageFrame";
import { FleetCountCards } from "./register/components/FleetCountCards";
import { NewEquipmentForm } from "./register/components/NewEquipmentForm";
import { ReserveEquipmentDialog } from "./reservations/components/ReserveEquipmentDialog";
import { useDeleteWithUndo } from "./logbook/hooks/useDeleteWithUndo";
import { useRefreshEquipment } from "./hooks/useRefreshEquipment";
import { useReservationDialogs } from "./reservations/hooks/useReservationDialogs";
import { useUpcomingSelection } from "./maintenance/hooks/useUpcomingSelection";
import { errorText } from "./lib/errorText";
import { fleetCounts } from "./register/lib/fleetCounts";
import { readOpenSections, writeOpenSections, type SectionKey } from "./detail/lib/openSections";

export { EquipmentPriorityBadge, EquipmentStatusBadge } from "./components/EquipmentBadges";

const NO_BUSINESSES: Business[] = [];
const NO_EQUIPMENT: Equipment[] = [];

export function EquipmentPage() {
  const refreshEquipment = useRefreshEquipment();
  const deleteWithUndo = useDeleteWithUndo(refreshEquipment);
  const businessesQuery = useBusinesses();
  const businesses = businessesQuery.data?.businesses ?? NO_BUSINESSES;

  const [workspaceChoice, setWorkspaceChoice] = useState<EquipmentScope | null>(null);
  const [archivedView, setArchivedView] = useState(false);
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const [creating, setCreating] = useState(false);
  const [idBeforeCreating, setIdBeforeCreating] = useState<number | null>(null);
  const [discardOpen, setDiscardOpen] = useState(false);
  const [formGeneration, setFormGeneration] = useState(0);
  const [saving, setSaving] = useState(false);
  const [pageError, setPageError] = useState<string | null>(null);
  const [action, setAction] = useState<EquipmentAction | null>(null);
  const [actionRunning, setActionRunning] = useState(false);
  const [openSections, setOpenSections] = useState(() => readOpenSections());
  const reservationDialogs = useReservationDialogs();
  const upcomingSelection = useUpcomingSelection();
  // Worked out at each drawing, so the reservations' key moves on after midnight in the default zone.
  const today = todayInTimeZone();

  const scope: EquipmentScope = workspaceChoice ?? businessesQuery.data?.primary_business_id ?? "all";
  const listQuery = useEquipmentList(scope, archivedView, { enabled: businessesQuery.isSuccess });
  const list = listQuery.data ?? NO_EQUIPMENT;
  const shown = useMemo(() => list.filter((record) => (record.archived_at !== null) === archivedView), [list, archivedView]);
  const counts = useMemo(() => fleetCounts(shown), [shown]);
  const businessesById = useMemo(() => new Map(businesses.map((business) => [business.id, business])), [businesses]);
  const selected = creating ? null : (shown.find((record) => record.id === selectedId) ?? shown[0] ?? null);
  const detailQuery = useEquipmentDetail(selected?.id ?? null);
  const detail = selected && detailQuery.data?.equipment.id === selected.id ? detailQuery.data : null;
  const defaultBusinessId = typeof scope === "number" ? scope : (businesses[0]?.id ?? null);

  function changeScope(next: EquipmentScope) {
    setWorkspaceChoice(next);
    setSelectedId(null);
  }

  function changeView(archived: boolean) {
    setArchivedView(archived);
    setCreating(false);
    setDiscardOpen(false);
    setSelectedId(null);
  }

  function selectRecord(id: number) {
    setCreating(false);
    setDiscardOpen(false);
    setSelectedId(id);
  }

  function startNew() {
    setPageError(null);
    setIdBeforeCreating(selected?.id ?? null);
    setCreating(true);
    setDiscardOpen(false);
    setFormGeneration((generation) => generation + 1);
  }

  function leaveForm() {
    setCreating(false);
    setDiscardOpen(false);
    setSelectedId(idBeforeCreating);
    setIdBeforeCreating(null);
    setPageError(null);
  }

  async function create(body: NewEquipmentBody) {
    setSaving(true);
    try {
      const record = await createEquipment(body);
      setPageError(null);
      setCreating(false);
      setIdBeforeCreating(null);
      setSelectedId(record.id);
      await refreshEquipment();
    } catch (error) {
      setPageError(errorText(error, "Equipment could not be created."));
    } finally {
      setSaving(false);
    }
  }

  async function confirmAction() {
    if (!action || actionRunning) return;
    const { kind, equipment } = action;
    setPageError(null);
    setActionRunning(true);
    let archivedNow = false;
    try {
      if (kind === "archive" || equipment.archived_at === null) {
        await archiveEquipment(equipment.id);
        archivedNow = true;
      }
      if (kind === "delete") await deleteEquipmentPermanently(equipment.id);
      setPageError(null);
      setAction(null);
      setSelectedId(null);
      await refreshEquipment();
    } catch (error) {
      setPageError(
        errorText(error, kind === "archive" ? "Equipment could not be archived." : "Equipment could not be permanently deleted."),
      );
      if (kind === "delete" && archivedNow) {
        // The record is archived now: the dialog says so, a retry only deletes, and the lists show the truth.
        setAction({ kind, equipment: { ...equipment, archived_at: new Date().toISOString(), is_archived: true } });
        await refreshEquipment();
      }
    } finally {
      setActionRunning(false);
    }
  }

  async function restore(equipment: Equipment) {
    setPageError(null);
    setActionRunning(true);
    try {
      await restoreEquipment(equipment.id);
      await refreshEquipment();
      setArchivedView(false);
    } catch (error) {
      setPageError(errorText(error, "Equipment could not be restored."));
    } finally {
      setActionRunning(false);
    }
  }

  /** Runs a record write; a failure lands in the page error banner and rejects, so the form keeps its values. */
  async function saveRecord(write: () => Promise<unknown>, fallback: string) {
    try {
      await write();
    } catch (error) {
      setPageError(errorText(error, fallback));
      throw error;
    }
    setPageError(null);
    await refreshEquipment();
  }

  function storeSections(next: Set<SectionKey>) {
    setOpenSections(next);
    writeOpenSections(next);
  }

  function toggleSection(key: SectionKey) {
    const next = new Set(openSections);
    if (!next.delete(key)) next.add(key);
    storeSections(next);
  }

  function jumpToSection(key: SectionKey) {
    if (!openSections.has(key)) storeSections(new Set(openSections).add(key));
    requestAnimationFrame(() =>
      document.getElementById(`equipment-section-${key}`)?.scrollIntoView?.({ behavior: "smooth", block: "start" }),
    );
  }

  return (
    <EquipmentPageFrame
      businesses={businesses}
      scope={scope}
      archived={archivedView}
      showNew={!archivedView && !creating}
      onNew={startNew}
      onScopeChange={changeScope}
      onArchivedChange={changeView}
    >
      {pageError && !action ? <ErrorNotice>{pageError}</ErrorNotice> : null}
      <FleetCountCards counts={counts} />
      {creating && (
        <NewEquipmentForm
          key={formGeneration}
          businesses={businesses}
          defaultBusinessId={defaultBusinessId}
          saving={saving}
          onCreate={create}
          onLeave={(changed) => (changed ? setDiscardOpen(true) : leaveForm())}
        />
      )}
      <div className="grid items-start gap-6 lg:grid-cols-[360px_minmax(0,1fr)]">
        <EquipmentList
          records={shown}
          archived={archivedView}
          selectedId={selected?.id ?? null}
          businessesById={businessesById}
          onSelect={selectRecord}
        />
        {detail ? (
          <EquipmentDetailPane
            detail={detail}
            businesses={businesses}
            businessesById={businessesById}
            archivedView={archivedView}
            actionRunning={actionRunning}
            openSections={openSections}
            onToggleSection={toggleSection}
            onJumpToSection={jumpToSection}
            onArchive={() => setAction({ kind: "archive", equipment: detail.equipment })}
            onDelete={() => setAction({ kind: "delete", equipment: detail.equipment })}
            onRestore={() => restore(detail.equipment)}
            onQuickUpdate={(body: EquipmentQuickUpdateBody) =>
              saveRecord(() => quickUpdateEquipment(detail.equipment.id, body), "Equipment could not be updated.")
            }
            onSaveDetails={(body: EquipmentDetailsBody) =>
              saveRecord(() => updateEquipment(detail.equipment.id, body), "Equipment details could not be saved.")
            }
            writes={{ write: saveRecord, deleteWithUndo }}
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
      {discardOpen && <DiscardDraftDialog onKeepEditing={() => setDiscardOpen(false)} onDiscard={leaveForm} />}
      {action && (
        <EquipmentActionDialog
          action={action}
          running={actionRunning}
          error={pageError}
          onCancel={() => (actionRunning ? undefined : setAction(null))}
          onConfirm={confirmAction}
        />
      )}
      {reservationDialogs.reserveFor && (
        <ReserveEquipmentDialog
          key={reservationDialogs.reserveFor.id}
          equipment={reservationDialogs.reserveFor}
          today={today}
          error={reservationDialogs.error}
          onReserve={reservationDialogs.reserve}
          onCancel={reservationDialogs.closeReserve}
        />
      )}
      {reservationDialogs.toDelete && (
        <DeleteReservationDialog
          reservation={reservationDialogs.toDelete}
          deleting={reservationDialogs.deleting}
          error={reservationDialogs.error}
          onCancel={reservationDialogs.closeDelete}
          onConfirm={reservationDialogs.confirmDelete}
        />
      )}
    </EquipmentPageFrame>
  );
}
