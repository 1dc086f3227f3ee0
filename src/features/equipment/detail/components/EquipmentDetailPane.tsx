import type { Business } from "@/records/businesses";
import type { EquipmentReservation } from "@/records/calendar";
import type { EquipmentDetail } from "@/features/equipment/api/equipmentRecords";
import type { ErrorBanner } from "@/features/equipment/api/equipmentWrites";
import { useEquipmentReservations } from "@/features/equipment/reservations/hooks/useEquipmentReservations";
import type { ReservationDialogs } from "@/features/equipment/reservations/hooks/useReservationDialogs";
import type { UpcomingSelection } from "@/features/equipment/maintenance/hooks/useUpcomingSelection";
import { equipmentAvailability } from "@/features/equipment/reservations/lib/availability";
import type { SectionKey } from "../lib/openSections";
import { EquipmentActionsBar } from "./EquipmentActionsBar";
import { EquipmentDetailsForm } from "./EquipmentDetailsForm";
import { EquipmentHeaderCard } from "./EquipmentHeaderCard";
import { EquipmentQuickUpdateForm } from "./EquipmentQuickUpdateForm";
import { EquipmentReservationsPanel } from "@/features/equipment/reservations/components/EquipmentReservationsPanel";
import { EquipmentSection } from "./EquipmentSection";
import { InspectionLog } from "@/features/equipment/inspections/components/InspectionLog";
import { MaintenanceLog } from "@/features/equipment/maintenance/components/MaintenanceLog";
import { PartsLog } from "@/features/equipment/parts/components/PartsLog";
import { RepairLog } from "@/features/equipment/maintenance/components/RepairLog";
import { UpcomingLog } from "@/features/equipment/maintenance/components/UpcomingLog";

const NO_RESERVATIONS: EquipmentReservation[] = [];

interface EquipmentDetailPaneProps {
  detail: EquipmentDetail;
  businesses: Business[];
  businessesById: Map<number, Business>;
  archivedView: boolean;
  actionRunning: boolean;
  openSections: ReadonlySet<SectionKey>;
  onToggleSection: (key: SectionKey) => void;
  /** Opens a section (stored) and scrolls it to the top of the view. */
  onJumpToSection: (key: SectionKey) => void;
  onArchive: () => void;
  onDelete: () => void;
  onRestore: () => void;
  /** Where a refused save, add or delete of the pane says why. */
  banner: ErrorBanner;
  /** Today in the default business zone, worked out at each drawing of the page. */
  today: string;
  reservationDialogs: ReservationDialogs;
  upcomingSelection: UpcomingSelection;
}

/** The selected record: header, actions, quick update and its sections, in that order. */
export function EquipmentDetailPane(props: EquipmentDetailPaneProps) {
  const { detail, openSections } = props;
  const { equipment } = detail;
  // Nothing is read in the Archived view; availability reads an empty list while loading or after a failure.
  const reservationsQuery = useEquipmentReservations(equipment.id, props.today, !props.archivedView);
  const reservations = (!props.archivedView && reservationsQuery.data) || NO_RESERVATIONS;
  const section = (key: SectionKey, title: string, count?: number, body?: React.ReactNode) => (
    <EquipmentSection
      sectionKey={key}
      title={title}
      count={count}
      open={openSections.has(key)}
      onToggle={() => props.onToggleSection(key)}
    >
      {body}
    </EquipmentSection>
  );
  return (
    <div className="flex min-w-0 flex-col gap-4">
      <EquipmentHeaderCard
        equipment={equipment}
        business={props.businessesById.get(equipment.business_id)}
        availability={equipmentAvailability(equipment, reservations, props.today)}
        busy={props.actionRunning}
        onArchive={props.onArchive}
        onRestore={props.onRestore}
        onDelete={props.onDelete}
      />
      {!props.archivedView && (
        <EquipmentActionsBar
          onReserve={() => props.reservationDialogs.openReserve(equipment)}
          onMaintenance={() => props.onJumpToSection("maintenance")}
          onEdit={() => props.onJumpToSection("details")}
        />
      )}
      <EquipmentQuickUpdateForm key={`quick-${equipment.id}`} equipment={equipment} banner={props.banner} />
      <EquipmentReservationsPanel
        reservations={reservations}
        loading={!props.archivedView && reservationsQuery.isPending}
        failed={!props.archivedView && reservationsQuery.isError}
        today={props.today}
        deleting={props.reservationDialogs.deleting}
        onDelete={props.reservationDialogs.openDelete}
      />
      {section(
        "details",
        "Details",
        undefined,
        <EquipmentDetailsForm
          key={`details-${equipment.id}`}
          equipment={equipment}
          businesses={props.businesses}
          banner={props.banner}
        />,
      )}
      {section(
        "inspection",
        "Monthly Inspection",
        detail.inspections.length,
        <InspectionLog
          key={`inspection-${equipment.id}`}
          equipment={equipment}
          records={detail.inspections}
          banner={props.banner}
          shown={openSections.has("inspection")}
        />,
      )}
      {section(
        "maintenance",
        "Maintenance History",
        detail.maintenance_records.length,
        <MaintenanceLog
          key={`maintenance-${equipment.id}`}
          equipment={equipment}
          records={detail.maintenance_records}
          banner={props.banner}
          shown={openSections.has("maintenance")}
        />,
      )}
      {section(
        "upcoming",
        "Upcoming Maintenance",
        detail.upcoming_maintenance.filter((item) => !item.completed).length,
        <UpcomingLog
          equipment={equipment}
          items={detail.upcoming_maintenance}
          banner={props.banner}
          selection={props.upcomingSelection}
          shown={openSections.has("upcoming")}
        />,
      )}
      {section(
        "repairs",
        "Repair History",
        detail.repair_records.length,
        <RepairLog
          equipmentId={equipment.id}
          records={detail.repair_records}
          banner={props.banner}
          shown={openSections.has("repairs")}
        />,
      )}
      {section(
        "parts",
        "Parts Reference",
        detail.parts.length,
        <PartsLog equipmentId={equipment.id} records={detail.parts} banner={props.banner} shown={openSections.has("parts")} />,
      )}
      {section(
        "documents",
        "Documents / Links",
        undefined,
        <p className="text-sm text-graphite">
          Document storage is reserved for a future file/link attachment pass. Use Notes or Parts links for now.
        </p>,
      )}
    </div>
  );
}
