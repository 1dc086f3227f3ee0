// The owner's "Delete Account" section: files a request for the account's
// permanent deletion, which an operator approves or denies later. Nothing is
// deleted here.
import { useId, useRef, useState } from "react";
import { Trash2 } from "lucide-react";
import { Dialog } from "@/components/Dialog";
import { ErrorNotice, dangerButtonClass, formInputClass, secondaryButtonClass } from "@/components/form";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import { useResourceWrite } from "@/records/resourceWrite";
import { useAccountDeletionRequest } from "../api/accountDeletionApi";
import { accountDeletionWrites } from "../api/accountDeletionWrites";
import { canSubmitDeletionRequest, DELETION_CONFIRMATION_WORD, isDeletionPending } from "../lib/deletionConfirmation";

const DISABLED = " disabled:cursor-not-allowed disabled:opacity-60";

function requestedAt(instant: string): string {
  const date = new Date(instant);
  return Number.isNaN(date.getTime()) ? instant : date.toLocaleString(undefined, { dateStyle: "medium", timeStyle: "short" });
}

export function AccountDeletionSettings() {
  const fieldId = useId();
  const request = useAccountDeletionRequest();
  const [dialogOpen, setDialogOpen] = useState(false);
  const [typed, setTyped] = useState("");
  const [submitted, setSubmitted] = useState(false);
  // Set from the click until the request settles, so a second click in between sends nothing.
  const guard = useRef(false);
  const submission = useResourceWrite(accountDeletionWrites.request, {
    onSuccess: () => {
      setDialogOpen(false);
      setTyped("");
      setSubmitted(true);
    },
  });
  const sending = submission.isPending;
  const pending = isDeletionPending(request.data);

  const open = () => {
    submission.clearError();
    setSubmitted(false);
    setDialogOpen(true);
  };

  const close = () => {
    if (sending) return;
    setDialogOpen(false);
    setTyped("");
    submission.clearError();
  };
  useAndroidBackLayer(dialogOpen, sending ? null : close);

  const submit = () => {
    if (!canSubmitDeletionRequest(typed, sending) || guard.current || pending) return;
    guard.current = true;
    void submission.run().finally(() => (guard.current = false));
  };

  const errorLine = submission.error ?? request.error?.message ?? null;

  return (
    <div className="space-y-4">
      <div className="rounded-lg border border-danger-border bg-danger-muted/40 px-4 py-3">
        <p className="text-sm font-semibold text-ink">Permanent account deletion</p>
        <p className="mt-1 text-sm text-graphite">
          Submit a request to permanently delete this VELMORA account and its associated business data. Nothing is deleted until a
          VELMORA administrator reviews and approves the request.
        </p>
      </div>
      {pending && request.data ? (
        <p role="status" className="text-sm text-ink">
          Deletion requested {requestedAt(request.data.created_at)}. Administrator review is pending.
        </p>
      ) : null}
      {submitted ? <p className="text-sm text-ink">Your deletion request was submitted for administrator review.</p> : null}
      {!dialogOpen && errorLine ? <ErrorNotice>{errorLine}</ErrorNotice> : null}
      <button
        type="button"
        // The red fill alone is too close to the dark page: a light hairline keeps the button's edge visible there.
        className={`${dangerButtonClass} border border-transparent dark:border-ink/40${DISABLED}`}
        disabled={pending || request.isPending}
        onClick={open}
      >
        <Trash2 aria-hidden="true" className="h-4 w-4" />
        {pending ? "Deletion Request Pending" : "Delete Account"}
      </button>

      {dialogOpen ? (
        <Dialog title="Request Account Deletion" role="alertdialog" busy={sending} onClose={close}>
          <p className="text-xs font-semibold tracking-wider text-danger uppercase">Permanent action</p>
          <p className="mt-3 text-sm text-ink">
            If an administrator approves this request, the VELMORA account and associated business data will be permanently
            deleted. This cannot be undone.
          </p>
          <p className="mt-2 text-sm text-graphite">
            No deletion date is scheduled when you submit this request. VELMORA records the request date after submission, and
            permanent deletion occurs only after administrator approval.
          </p>
          <label htmlFor={fieldId} className="mt-4 block text-sm font-medium text-ink">
            Type {DELETION_CONFIRMATION_WORD} to confirm
          </label>
          <input
            id={fieldId}
            className={`${formInputClass} mt-1`}
            value={typed}
            autoComplete="off"
            autoCapitalize="off"
            autoCorrect="off"
            spellCheck={false}
            onChange={(event) => setTyped(event.target.value)}
          />
          {submission.error ? (
            <div className="mt-4">
              <ErrorNotice>{submission.error}</ErrorNotice>
            </div>
          ) : null}
          <div className="mt-6 flex flex-wrap justify-end gap-2">
            <button type="button" className={secondaryButtonClass + DISABLED} disabled={sending} onClick={close}>
              Cancel
            </button>
            <button
              type="button"
              className={dangerButtonClass + DISABLED}
              disabled={!canSubmitDeletionRequest(typed, sending)}
              onClick={submit}
            >
              {sending ? "Submitting…" : "Submit Deletion Request"}
            </button>
          </div>
        </Dialog>
      ) : null}
    </div>
  );
}
