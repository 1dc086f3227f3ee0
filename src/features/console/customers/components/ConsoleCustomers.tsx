import { useCallback, useDeferredValue, useEffect, useMemo, useState } from "react";
import { Search } from "lucide-react";
import { useResourceWrite } from "@/records/resourceWrite";
import type { ConsoleCustomer } from "@/features/console/api/consoleRecords";
import { useConsoleCustomers } from "@/features/console/api/consoleQueries";
import { consoleWrites } from "@/features/console/api/consoleWrites";
import { prepareConsoleDateFormatters } from "@/features/console/lib/consoleDates";
import { customerCountLine, matchesCustomerSearch } from "../lib/customerList";
import { CustomerAccessDialog } from "./CustomerAccessDialog";
import { CustomerDeletionDialog } from "./CustomerDeletionDialog";
import { CustomerGrid } from "./CustomerGrid";
import { CustomerRecordDialog } from "./CustomerRecordDialog";
import { ErrorNotice, formInputClass } from "@/components/form";

type OpenDialog = { kind: "record" | "access" | "delete"; customer: ConsoleCustomer } | null;

const NO_CUSTOMERS: ConsoleCustomer[] = [];

/** Every customer account, filtered by a search text, with the record and the two guarded actions. */
export function ConsoleCustomers({ initialSearch = "" }: { initialSearch?: string }) {
  const [search, setSearch] = useState(initialSearch);
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const customersQuery = useConsoleCustomers();
  const customers = customersQuery.data ?? NO_CUSTOMERS;
  const waiting = customersQuery.isPending;
  useEffect(() => {
    // After the loading text is drawn, while the answer is on its way.
    if (!waiting) return;
    const timer = window.setTimeout(() => prepareConsoleDateFormatters(), 0);
    return () => window.clearTimeout(timer);
  }, [waiting]);
  // Typing stays immediate while a long list filters behind it.
  const deferredSearch = useDeferredValue(search);
  const matching = useMemo(
    () => customers.filter((customer) => matchesCustomerSearch(customer, deferredSearch)),
    [customers, deferredSearch],
  );

  const access = useResourceWrite(consoleWrites.setCustomerEnabled, { onSuccess: () => setDialog(null) });

  const open = useCallback(
    (kind: "record" | "access" | "delete") => (customer: ConsoleCustomer) => setDialog({ kind, customer }),
    [],
  );
  const onOpen = useMemo(() => open("record"), [open]);
  const onToggleAccount = useMemo(() => open("access"), [open]);
  const onDelete = useMemo(() => open("delete"), [open]);
  const close = () => setDialog(null);
  const closeAccess = () => {
    access.clearError();
    setDialog(null);
  };
  // A deletion may end after its dialog was closed: it closes only its own dialog.
  const closeDeletion = (customer: ConsoleCustomer) =>
    setDialog((current) => (current?.kind === "delete" && current.customer === customer ? null : current));

  return (
    <section aria-labelledby="console-customers-title">
      <header className="flex flex-wrap items-end justify-between gap-4">
        <div>
          <h2 id="console-customers-title" className="text-2xl font-semibold text-ink">
            Customers
          </h2>
          <p className="mt-1 text-sm text-graphite">{customerCountLine(customers)}</p>
        </div>
        <div className="relative w-full max-w-sm">
          <Search
            aria-hidden="true"
            className="pointer-events-none absolute top-1/2 left-3 h-4 w-4 -translate-y-1/2 text-icon-muted"
          />
          <input
            type="search"
            aria-label="Search customers"
            className={`${formInputClass} pl-9`}
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
        </div>
      </header>

      <div className="mt-6">
        {customersQuery.isPending && <p className="text-sm text-graphite">Loading customers…</p>}
        {customersQuery.isError && (
          <div>
            <ErrorNotice>{customersQuery.error.message}</ErrorNotice>
          </div>
        )}
        {customersQuery.isSuccess && matching.length === 0 && (
          <p className="text-sm text-graphite">
            {customers.length === 0 ? "No customers yet." : "No customers match the search."}
          </p>
        )}
        <CustomerGrid customers={matching} onOpen={onOpen} onToggleAccount={onToggleAccount} onDelete={onDelete} />
      </div>

      {dialog?.kind === "record" && <CustomerRecordDialog customer={dialog.customer} onClose={close} />}
      {dialog?.kind === "access" && (
        <CustomerAccessDialog
          customer={dialog.customer}
          pending={access.isPending}
          error={access.error}
          onClose={closeAccess}
          onConfirm={() => void access.run(dialog.customer)}
        />
      )}
      {dialog?.kind === "delete" && (
        <CustomerDeletionDialog customer={dialog.customer} onClose={close} onDeleted={() => closeDeletion(dialog.customer)} />
      )}
    </section>
  );
}
