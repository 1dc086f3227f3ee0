import { useEffect, useRef, useState, type FormEvent } from "react";
import { ErrorNotice, Field, formInputClass, formSelectClass, primaryButtonClass } from "@/components/form";
import { useBusinesses } from "@/records/businesses";
import { useResourceWrite } from "@/records/resourceWrite";
import { useWorkspaceUsers, type CreatedWorkspaceUser } from "@/records/workspaceUsers";
import { errorText } from "@/lib/errorText";
import { employeeWrites } from "../api/employeeWrites";
import { REQUEST_FAILED_MESSAGE } from "@/lib/api";
import { assignableBusinesses } from "../lib/businessChoice";
import { SERVICE_OUTDATED_MESSAGE, newEmployeeRequest, serviceGivesBusinessAccess } from "../lib/newEmployee";
import { AdditionalBusinessBoxes, PrimaryBusinessOptions } from "./BusinessChoices";
import { TemporaryPasswordPanel } from "./TemporaryPasswordPanel";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

export interface AddFormState {
  dirty: boolean;
  busy: boolean;
}

/**
 * Creates a workspace user who signs in with a temporary password. The new
 * user, password included, lives only in this component's state: it is never
 * cached, stored or logged, and it goes when the form unmounts.
 */
export function AddEmployeeForm({ onStateChange }: { onStateChange: (state: AddFormState) => void }) {
  const businesses = useBusinesses();
  const users = useWorkspaceUsers();
  const [primary, setPrimary] = useState("");
  const [ticked, setTicked] = useState<number[]>([]);
  const [createdUser, setCreatedUser] = useState<CreatedWorkspaceUser | null>(null);
  const [dirty, setDirty] = useState(false);
  const create = useResourceWrite(employeeWrites.create);
  const busy = create.isPending;

  const reportRef = useRef(onStateChange);
  reportRef.current = onStateChange;
  useEffect(() => reportRef.current({ dirty, busy }), [dirty, busy]);

  const offered = assignableBusinesses(businesses.data?.businesses);
  const serviceReady = serviceGivesBusinessAccess(businesses.data);
  const cannotSubmit = busy || !primary || !serviceReady || businesses.isPending || businesses.isError;

  function choosePrimary(value: string) {
    setPrimary(value);
    setTicked((current) => current.filter((id) => String(id) !== value));
  }

  function tick(businessId: number, on: boolean) {
    setTicked((current) =>
      on ? [...current.filter((id) => id !== businessId), businessId] : current.filter((id) => id !== businessId),
    );
  }

  async function submit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault();
    if (busy || !serviceReady || !primary) return;
    const form = event.currentTarget;
    const fields = new FormData(form);
    setCreatedUser(null);
    const request = newEmployeeRequest(
      {
        name: String(fields.get("user-name") ?? ""),
        email: String(fields.get("user-email") ?? ""),
        role: String(fields.get("user-role") ?? ""),
      },
      Number(primary),
      ticked,
    );
    await create.run(request, {
      onSuccess: (made) => {
        setCreatedUser(made);
        form.reset();
        setDirty(false);
        setPrimary("");
        setTicked([]);
      },
    });
  }

  return (
    <form onSubmit={(event) => void submit(event)} onChange={() => setDirty(true)} className="space-y-4">
      <p className="text-sm text-graphite">Create an Admin, Foreman or Employee who can sign in to VELMORA.</p>
      {users.isError ? <ErrorNotice>{errorText(users.error, REQUEST_FAILED_MESSAGE)}</ErrorNotice> : null}
      {businesses.isError ? <ErrorNotice>Unable to load authorized businesses.</ErrorNotice> : null}
      {!serviceReady ? <ErrorNotice>{SERVICE_OUTDATED_MESSAGE}</ErrorNotice> : null}
      <Field label="Name">
        <input name="user-name" className={formInputClass} required maxLength={255} />
      </Field>
      <Field label="Email">
        <input name="user-email" type="email" className={formInputClass} required autoComplete="off" />
      </Field>
      <Field label="Role">
        <select name="user-role" className={formSelectClass} defaultValue="member">
          <option value="admin">Admin</option>
          <option value="foreman">Foreman</option>
          <option value="member">Employee</option>
        </select>
      </Field>
      <Field label="Primary business">
        <select className={formSelectClass} value={primary} required onChange={(event) => choosePrimary(event.target.value)}>
          <PrimaryBusinessOptions businesses={offered} />
        </select>
      </Field>
      <fieldset className="space-y-1">
        <legend className="mb-2 text-sm font-medium text-graphite">Additional businesses (optional)</legend>
        <AdditionalBusinessBoxes
          businesses={offered}
          primary={primary ? Number(primary) : null}
          ticked={ticked}
          onToggle={tick}
        />
      </fieldset>
      {create.error ? <ErrorNotice>{create.error}</ErrorNotice> : null}
      {createdUser ? <TemporaryPasswordPanel fullName={createdUser.full_name} password={createdUser.temporary_password} /> : null}
      <button type="submit" className={primaryButtonClass + DISABLED} disabled={cannotSubmit}>
        {busy ? "Creating User" : "Create User"}
      </button>
    </form>
  );
}
