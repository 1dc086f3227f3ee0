import { useState } from "react";
import { ErrorNotice, Field, Notice, formSelectClass, primaryButtonClass, BusyButton } from "@/components/form";
import { useBusinesses } from "@/records/businesses";
import { useResourceWrite } from "@/records/resourceWrite";
import { useUserBusinessAccess } from "@/records/workspaceUsers";
import { errorText } from "@/lib/errorText";
import { employeeWrites } from "../api/employeeWrites";
import { REQUEST_FAILED_MESSAGE } from "@/lib/api";
import {
  UNCHANGED_ACCESS,
  additionalBusinesses,
  assignableBusinesses,
  choosePrimary,
  primaryInEffect,
  setInEffect,
  toggleBusiness,
  type BusinessAccessDraft,
} from "../lib/businessChoice";
import { AdditionalBusinessBoxes, PrimaryBusinessOptions } from "./BusinessChoices";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

/** The owner's editor of the businesses a user may work in, and which one is the primary. */
export function BusinessAccessEditor({ userId }: { userId: string }) {
  const businesses = useBusinesses();
  const access = useUserBusinessAccess(userId);
  const [draft, setDraft] = useState<BusinessAccessDraft>(UNCHANGED_ACCESS);
  const write = useResourceWrite(employeeWrites.setBusinessAccess);
  const saving = write.isPending;
  const [saved, setSaved] = useState(false);

  const stored = access.isError ? undefined : access.data;
  const primary = primaryInEffect(draft, stored);
  const set = setInEffect(draft, stored);
  const offered = assignableBusinesses(businesses.data?.businesses);
  const change = (next: BusinessAccessDraft) => {
    setSaved(false);
    setDraft(next);
  };

  async function save() {
    if (primary === null || saving) return;
    setSaved(false);
    if (!(await write.run({ userId, primary, additional: additionalBusinesses(set, primary) })).ok) return;
    setDraft(UNCHANGED_ACCESS);
    setSaved(true);
  }

  const loadError = access.isError ? access.error : businesses.isError ? businesses.error : null;
  const blocked = primary === null || saving || access.isPending || access.isError || businesses.isError;

  return (
    <section aria-labelledby={`business-access-${userId}`} className="space-y-3">
      <h3 id={`business-access-${userId}`} className="font-semibold text-ink">
        Business Access
      </h3>
      {stored?.needs_review ? (
        <p className="text-sm text-amber-800">
          Existing business access is preserved. Choose a primary business and review additional access before saving.
        </p>
      ) : null}
      {saved ? <Notice>Business access saved.</Notice> : null}
      {loadError ? <ErrorNotice>{errorText(loadError, REQUEST_FAILED_MESSAGE)}</ErrorNotice> : null}
      {write.error ? <ErrorNotice>{write.error}</ErrorNotice> : null}
      <Field label="Primary business">
        <select
          aria-label="Primary business access"
          className={formSelectClass}
          value={primary === null ? "" : String(primary)}
          onChange={(event) => change(choosePrimary(draft, stored, Number(event.target.value)))}
        >
          <PrimaryBusinessOptions businesses={offered} placeholderDisabled />
        </select>
      </Field>
      <div className="space-y-1">
        <AdditionalBusinessBoxes
          businesses={offered}
          primary={primary}
          ticked={set}
          onToggle={(businessId, ticked) => change(toggleBusiness(draft, stored, businessId, ticked))}
        />
      </div>
      <BusyButton
        busy={saving}
        type="button"
        className={primaryButtonClass + DISABLED}
        disabled={blocked}
        onClick={() => void save()}
      >
        Save business access
      </BusyButton>
    </section>
  );
}
