import { useReducer, type FormEvent } from "react";
import { ErrorNotice, Field, Notice, formInputClass, formSelectClass, primaryButtonClass } from "@/components/form";
import type { AnnouncementCategory, AnnouncementTarget, NewConsoleAnnouncement } from "@/features/console/api/consoleRecords";
import { useConsoleCustomers } from "@/features/console/api/consoleQueries";
import { consoleWrites } from "@/features/console/api/consoleWrites";
import { errorText } from "@/lib/errorText";
import { useResourceWrite } from "@/records/resourceWrite";
import {
  ANNOUNCEMENT_CATEGORIES,
  MESSAGE_MAX_LENGTH,
  TITLE_MAX_LENGTH,
  announcementFormReducer,
  announcementRequest,
  canSubmitAnnouncement,
  initialAnnouncementForm,
  reviewLine,
  type AnnouncementFormEdit,
} from "../lib/announcementForm";
import { newSubmissionId } from "../lib/submissionId";
import { AnnouncementCustomerChoices } from "./AnnouncementCustomerChoices";

const AUDIENCES: { target: AnnouncementTarget; label: string }[] = [
  { target: "customers", label: "Selected customers" },
  { target: "all", label: "All customers" },
];

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

/**
 * The announcement form: the operator reviews a summary first and confirms
 * then. A failed send keeps the whole form under review with the same
 * submission id, so confirming again repeats the very same submission.
 */
export function AnnouncementForm() {
  const customersQuery = useConsoleCustomers();
  const customers = customersQuery.data ?? [];
  const [form, dispatch] = useReducer(announcementFormReducer, undefined, () => initialAnnouncementForm(newSubmissionId()));
  // The send counts as running until the history on screen shows it.
  const send = useResourceWrite(consoleWrites.createConsoleAnnouncement);
  const pending = send.isPending;
  const submittable = canSubmitAnnouncement(form);

  const edit = (change: AnnouncementFormEdit) => {
    send.clearError();
    dispatch({ type: "edit", edit: change, submissionId: newSubmissionId() });
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (pending || !submittable) return;
    if (!form.reviewing) {
      dispatch({ type: "review" });
      return;
    }
    void sendReviewed(announcementRequest(form));
  };

  const sendReviewed = async (request: NewConsoleAnnouncement) => {
    if ((await send.run(request)).ok) dispatch({ type: "sent", submissionId: newSubmissionId() });
  };

  return (
    <form onSubmit={submit} className="space-y-5 rounded-xl border border-ink/10 bg-surface p-5" aria-label="New announcement">
      <fieldset disabled={pending} className="space-y-5">
        <fieldset>
          <legend className="mb-2 block text-sm font-medium text-graphite">Audience</legend>
          <div className="flex flex-wrap gap-4">
            {AUDIENCES.map(({ target, label }) => (
              <label key={target} className="flex items-center gap-2 text-sm text-ink">
                <input
                  type="radio"
                  name="announcement-audience"
                  checked={form.target === target}
                  onChange={() => edit({ target })}
                />
                {label}
              </label>
            ))}
          </div>
        </fieldset>

        {form.target === "customers" ? (
          <AnnouncementCustomerChoices
            customers={customers}
            chosenIds={form.customerIds}
            onToggle={(customerId) => edit({ toggleCustomer: customerId })}
          />
        ) : (
          <p className="text-sm text-graphite">All existing customers with active users, including test accounts.</p>
        )}

        <div>
          <Field label="Notice type">
            <select
              className={formSelectClass}
              value={form.category}
              onChange={(event) => edit({ category: event.target.value as AnnouncementCategory })}
            >
              {ANNOUNCEMENT_CATEGORIES.map((category) => (
                <option key={category} value={category}>
                  {category}
                </option>
              ))}
            </select>
          </Field>
          <p className="mt-1 text-xs text-graphite">
            Optional notices respect each user’s preference. Essential account, billing and security notices cannot be disabled.
          </p>
        </div>

        <Field label="Title">
          <input
            className={formInputClass}
            required
            maxLength={TITLE_MAX_LENGTH}
            value={form.title}
            onChange={(event) => edit({ title: event.target.value })}
          />
        </Field>

        <Field label="Message">
          <textarea
            className={`${formInputClass} min-h-32`}
            required
            maxLength={MESSAGE_MAX_LENGTH}
            value={form.body}
            onChange={(event) => edit({ body: event.target.value })}
          />
        </Field>
      </fieldset>

      {form.reviewing && (
        <p role="status" className="rounded-lg border border-amber-300 bg-amber-50 px-4 py-3 text-sm break-words text-amber-900">
          {reviewLine(form)}
        </p>
      )}

      <button type="submit" className={`${primaryButtonClass}${DISABLED}`} disabled={pending || !submittable}>
        {pending ? "Sending…" : form.reviewing ? "Confirm send" : "Review announcement"}
      </button>

      {form.saved && <Notice>Announcement saved.</Notice>}
      {customersQuery.isError && <ErrorNotice>{errorText(customersQuery.error, "Please try again.")}</ErrorNotice>}
      {send.error && <ErrorNotice>{send.error}</ErrorNotice>}
    </form>
  );
}
