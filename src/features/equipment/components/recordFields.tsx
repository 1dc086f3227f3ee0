/**
 * The groups of fields that several register forms show alike. Each group takes the values it shows
 * and hands on a change as a patch of them, which the form merges into its draft.
 */
import { DateField, NumberField, SelectField, TextField } from "@/components/form";
import { EDITABLE_EQUIPMENT_STATUSES, EQUIPMENT_PRIORITIES, EQUIPMENT_TYPES } from "../lib/equipmentEnums";
import { NotApplicableControl, businessOptions } from "./formControls";

interface FieldGroupProps<V> {
  values: V;
  onChange: (patch: Partial<V>) => void;
}

/** Whose the machine is and what kind it is. */
export function WorkspaceTypeFields({
  businesses,
  values,
  onChange,
}: FieldGroupProps<{ businessId: string; equipmentType: string }> & { businesses: { id: number; name: string }[] }) {
  return (
    <>
      <SelectField
        label="Workspace"
        value={values.businessId}
        options={businessOptions(businesses)}
        onChange={(businessId) => onChange({ businessId })}
      />
      <SelectField
        label="Type"
        value={values.equipmentType}
        options={EQUIPMENT_TYPES}
        onChange={(equipmentType) => onChange({ equipmentType })}
      />
    </>
  );
}

export function StatusPriorityFields({ values, onChange }: FieldGroupProps<{ status: string; priority: string }>) {
  return (
    <>
      <SelectField
        label="Status"
        value={values.status}
        options={EDITABLE_EQUIPMENT_STATUSES}
        onChange={(status) => onChange({ status })}
      />
      <SelectField
        label="Priority"
        value={values.priority}
        options={EQUIPMENT_PRIORITIES}
        onChange={(priority) => onChange({ priority })}
      />
    </>
  );
}

export function HoursMilesField({ values, onChange }: FieldGroupProps<{ hoursMiles: string; hoursMilesNa: boolean }>) {
  return (
    <NotApplicableControl
      label="Hours / Miles"
      type="number"
      step="0.1"
      value={values.hoursMiles}
      onChange={(hoursMiles) => onChange({ hoursMiles })}
      notApplicable={values.hoursMilesNa}
      onNotApplicableChange={(hoursMilesNa) => onChange({ hoursMilesNa })}
    />
  );
}

interface ConditionValues {
  hoursMiles: string;
  hoursMilesNa: boolean;
  location: string;
  status: string;
  priority: string;
}

/** Where the machine stands today: its reading, place, status and priority. */
export function ConditionFields({ values, onChange }: FieldGroupProps<ConditionValues>) {
  return (
    <>
      <HoursMilesField values={values} onChange={onChange} />
      <TextField label="Location" value={values.location} onChange={(location) => onChange({ location })} />
      <StatusPriorityFields values={values} onChange={onChange} />
    </>
  );
}

interface ModelValues {
  year: string;
  make: string;
  model: string;
  serialVin: string;
}

/** What the machine is: year, make, model and serial number. */
export function ModelFields({ values, onChange }: FieldGroupProps<ModelValues>) {
  return (
    <>
      <NumberField label="Year" value={values.year} onChange={(year) => onChange({ year })} />
      <TextField label="Make" value={values.make} onChange={(make) => onChange({ make })} />
      <TextField label="Model" value={values.model} onChange={(model) => onChange({ model })} />
      <TextField label="Serial / VIN" value={values.serialVin} onChange={(serialVin) => onChange({ serialVin })} />
    </>
  );
}

interface UseAndDateValues {
  fuelType: string;
  primaryUse: string;
  purchaseDate: string;
  batteryDate: string;
  batteryDateNa: boolean;
  registrationDueDate: string;
}

/** How the machine runs and the dates kept for it. */
export function UseAndDateFields({ values, onChange }: FieldGroupProps<UseAndDateValues>) {
  return (
    <>
      <TextField label="Fuel Type" value={values.fuelType} onChange={(fuelType) => onChange({ fuelType })} />
      <TextField label="Primary Use" value={values.primaryUse} onChange={(primaryUse) => onChange({ primaryUse })} />
      <DateField label="Purchase Date" value={values.purchaseDate} onChange={(purchaseDate) => onChange({ purchaseDate })} />
      <NotApplicableControl
        label="Battery Date"
        type="date"
        value={values.batteryDate}
        onChange={(batteryDate) => onChange({ batteryDate })}
        notApplicable={values.batteryDateNa}
        onNotApplicableChange={(batteryDateNa) => onChange({ batteryDateNa })}
      />
      <DateField
        label="Insurance / Registration Due"
        value={values.registrationDueDate}
        onChange={(registrationDueDate) => onChange({ registrationDueDate })}
      />
    </>
  );
}
