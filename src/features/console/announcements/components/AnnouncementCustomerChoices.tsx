import { ShowMore, usePagedCount } from "@/components/ShowMore";
import type { ConsoleCustomer, ConsoleId } from "@/features/console/api/consoleRecords";

interface AnnouncementCustomerChoicesProps {
  customers: readonly ConsoleCustomer[];
  chosenIds: readonly ConsoleId[];
  onToggle: (customerId: ConsoleId) => void;
}

/**
 * The customers an announcement goes to when the audience is "Selected
 * customers". Every customer has a box, so they are drawn a page at a time;
 * the choice is held by the form, so a chosen customer not drawn stays chosen.
 */
export function AnnouncementCustomerChoices({ customers, chosenIds, onToggle }: AnnouncementCustomerChoicesProps) {
  const { shown, more } = usePagedCount(customers.length);
  return (
    <fieldset className="max-h-56 overflow-y-auto rounded-lg border border-ink/15 p-3">
      <legend className="px-1 text-sm font-medium text-graphite">Select one or more customers</legend>
      <div className="space-y-1">
        {customers.slice(0, shown).map((customer) => (
          <label key={customer.id} className="flex items-start gap-2 text-sm break-words text-ink">
            <input
              type="checkbox"
              className="mt-1"
              checked={chosenIds.includes(customer.id)}
              onChange={() => onToggle(customer.id)}
            />
            <span className="min-w-0">
              {customer.name} · {customer.email}
            </span>
          </label>
        ))}
        <ShowMore shown={shown} total={customers.length} onMore={more} />
      </div>
    </fieldset>
  );
}
