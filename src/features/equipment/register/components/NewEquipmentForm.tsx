import { useState, type FormEvent } from "react";
import { ArrowLeft, ChevronDown, Plus } from "lucide-react";
import {
  Field,
  TextField,
  formInputClass,
  formPanelClass,
  primaryButtonClass,
  secondaryButtonClass,
  BusyButton,
} from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import type { Business } from "@/records/businesses";
import type { NewEquipmentBody } from "@/features/equipment/api/equipmentRecords";
import { useDraft } from "@/features/equipment/hooks/useDraft";
import { isDraftChanged, newEquipmentBody, newEquipmentDraft } from "../lib/newEquipmentDraft";
import {
  HoursMilesField,
  ModelFields,
  StatusPriorityFields,
  UseAndDateFields,
  WorkspaceTypeFields,
} from "@/features/equipment/components/recordFields";

interface NewEquipmentFormProps {
  businesses: Business[];
  defaultBusinessId: number | null;
  saving: boolean;
  onCreate: (body: NewEquipmentBody) => void;
  /** Leaving was asked for; `changed` tells whether the form holds anything to lose. */
  onLeave: (changed: boolean) => void;
}

/** The form of a new record: the main fields, then a collapsible "Details" section. */
export function NewEquipmentForm({ businesses, defaultBusinessId, saving, onCreate, onLeave }: NewEquipmentFormProps) {
  const { draft, change, set } = useDraft(() => newEquipmentDraft(defaultBusinessId));
  const [detailsOpen, setDetailsOpen] = useState(true);

  function submit(event: FormEvent) {
    event.preventDefault();
    const body = newEquipmentBody(draft);
    if (body && !saving) onCreate(body);
  }

  const leave = () => onLeave(isDraftChanged(draft, defaultBusinessId));

  return (
    <form aria-labelledby="new-equipment-heading" onSubmit={submit} className={`${formPanelClass} mb-6`}>
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 id="new-equipment-heading" className="text-xl font-semibold">
            New Equipment
          </h2>
          <p className="text-sm text-graphite">Create a new equipment record.</p>
        </div>
        <button
          type="button"
          className={`${secondaryButtonClass} flex items-center gap-2 disabled:opacity-60`}
          disabled={saving}
          onClick={leave}
        >
          <ArrowLeft aria-hidden="true" className="size-4" />
          Back to Equipment
        </button>
      </div>
      <div className="grid gap-4 sm:grid-cols-2 xl:grid-cols-5">
        <TextField label="Equipment name" value={draft.name} onChange={set("name")} aria-required />
        <WorkspaceTypeFields businesses={businesses} values={draft} onChange={change} />
        <StatusPriorityFields values={draft} onChange={change} />
      </div>
      <div className="flex flex-wrap gap-2">
        <BusyButton
          busy={saving}
          busyLabel="Creating…"

          className={`${primaryButtonClass} disabled:opacity-60`}
          disabled={saving || isBlankText(draft.name)}
        >
          <Plus aria-hidden="true" className="size-4" />
          Create
        </BusyButton>
        <button type="button" className={`${secondaryButtonClass} disabled:opacity-60`} disabled={saving} onClick={leave}>
          Cancel
        </button>
      </div>
      <section className="rounded-xl border border-ink/10">
        <button
          type="button"
          aria-expanded={detailsOpen}
          onClick={() => setDetailsOpen((open) => !open)}
          className="flex min-h-12 w-full items-center justify-between px-4 py-3 text-left text-sm font-semibold tracking-wide uppercase"
        >
          Details
          <ChevronDown aria-hidden="true" className={`size-4 transition-transform ${detailsOpen ? "rotate-180" : ""}`} />
        </button>
        <div hidden={!detailsOpen} className="grid gap-4 border-t border-ink/10 p-4 sm:grid-cols-2 xl:grid-cols-3">
          <ModelFields values={draft} onChange={change} />
          <TextField label="Location" value={draft.location} onChange={set("location")} />
          <HoursMilesField values={draft} onChange={change} />
          <UseAndDateFields values={draft} onChange={change} />
          <Field label="Notes">
            <textarea
              className={formInputClass}
              rows={3}
              value={draft.notes}
              onChange={(event) => set("notes")(event.target.value)}
            />
          </Field>
        </div>
      </section>
    </form>
  );
}
