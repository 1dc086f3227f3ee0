import { useMemo, useState, type FormEvent } from "react";
import { useQuery } from "@tanstack/react-query";
import type { WindowedSelectSection } from "@/components/WindowedSelect";
import {
  DateField,
  ErrorNotice,
  TextField,
  WindowedSelectField,
  primaryButtonClass,
  secondaryButtonClass,
} from "@/components/form";
import { getProjects } from "@/records/projects";
import type { Equipment } from "@/features/equipment/api/equipmentRecords";
import { reservableProjects, reservationDateError, type ReserveValues } from "../lib/reservationTexts";
import { EquipmentModal } from "@/features/equipment/components/EquipmentModal";

// Every project of the user is read; the dialog offers those of the equipment's business.
const PROJECTS_KEY = ["projects", "equipment-reservation"] as const;

interface ReserveEquipmentDialogProps {
  equipment: Equipment;
  today: string;
  /** The reservation is being sent. */
  saving: boolean;
  error: string | null;
  onReserve: (values: ReserveValues) => void;
  onCancel: () => void;
}

/** The reservation form of one record; built afresh for each record it opens for. */
export function ReserveEquipmentDialog({ equipment, today, saving, error, onReserve, onCancel }: ReserveEquipmentDialogProps) {
  const [values, setValues] = useState<ReserveValues>({ projectId: "", startDate: today, endDate: today, notes: "" });
  const projectsQuery = useQuery({ queryKey: PROJECTS_KEY, queryFn: () => getProjects("all") });
  // A grown business has thousands of projects: the choice draws only the options in view.
  const projectSections = useMemo<WindowedSelectSection[]>(
    () => [
      {
        key: "projects",
        label: null,
        options: [
          { value: "", label: "No project" },
          ...reservableProjects(projectsQuery.data ?? [], equipment.business_id).map((project) => ({
            value: String(project.id),
            label: project.name,
          })),
        ],
      },
    ],
    [projectsQuery.data, equipment.business_id],
  );
  const dateError = reservationDateError(values.startDate, values.endDate);
  const set = (key: keyof ReserveValues) => (value: string) => setValues((current) => ({ ...current, [key]: value }));

  function submit(event: FormEvent) {
    event.preventDefault();
    if (!dateError && !saving) onReserve(values);
  }

  return (
    <EquipmentModal
      role="dialog"
      title={`Reserve ${equipment.name}`}
      text="Choose a project and reservation dates. Add notes if the crew needs context."
      onBack={saving ? null : onCancel}
    >
      <form className="flex flex-col gap-3" onSubmit={submit} noValidate>
        <WindowedSelectField label="Project" value={values.projectId} sections={projectSections} onChange={set("projectId")} />
        <div className="grid gap-3 sm:grid-cols-2">
          <DateField label="Start date" value={values.startDate} onChange={set("startDate")} />
          <DateField label="End date" min={values.startDate} value={values.endDate} onChange={set("endDate")} />
        </div>
        <TextField
          label="Notes (optional)"
          maxLength={4000}
          placeholder="Why is this equipment being reserved?"
          value={values.notes}
          onChange={set("notes")}
        />
        {dateError ? (
          <p role="alert" className="text-sm text-red-700">
            {dateError}
          </p>
        ) : null}
        {error ? <ErrorNotice>{error}</ErrorNotice> : null}
        <div className="flex justify-end gap-2">
          <button type="button" className={`${secondaryButtonClass} disabled:opacity-60`} disabled={saving} onClick={onCancel}>
            Cancel
          </button>
          <button type="submit" className={`${primaryButtonClass} disabled:opacity-60`} disabled={saving || dateError !== null}>
            {saving ? "Reserving…" : "Reserve Equipment"}
          </button>
        </div>
      </form>
    </EquipmentModal>
  );
}
