import type { Business } from "@/records/businesses";

/** The options of a primary-business list: the empty first entry, then the businesses by name. */
export function PrimaryBusinessOptions({
  businesses,
  placeholderDisabled = false,
}: {
  businesses: readonly Business[];
  placeholderDisabled?: boolean;
}) {
  return (
    <>
      <option value="" disabled={placeholderDisabled}>
        Choose a primary business
      </option>
      {businesses.map((business) => (
        <option key={business.id} value={business.id}>
          {business.name}
        </option>
      ))}
    </>
  );
}

interface AdditionalBusinessBoxesProps {
  businesses: readonly Business[];
  /** The primary in effect, which is not offered again. */
  primary: number | null;
  ticked: readonly number[];
  onToggle: (businessId: number, ticked: boolean) => void;
}

/** One checkbox per business other than the primary. */
export function AdditionalBusinessBoxes({ businesses, primary, ticked, onToggle }: AdditionalBusinessBoxesProps) {
  return businesses
    .filter((business) => business.id !== primary)
    .map((business) => (
      <label key={business.id} className="flex items-center gap-2 text-sm text-ink">
        <input
          type="checkbox"
          checked={ticked.includes(business.id)}
          onChange={(event) => onToggle(business.id, event.target.checked)}
        />
        {business.name}
      </label>
    ));
}
