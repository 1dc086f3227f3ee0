import { useEffect, useState, type FormEvent } from "react";
import { ErrorNotice, Field, formInputClass, formSelectClass } from "@/components/form";
import { settingsPrimaryButtonClass } from "../components/settingsStyles";
import { useResourceWrite } from "@/records/resourceWrite";
import { reviewWrites } from "../api/reviewWrites";
import { newSubmissionId, reviewPlatform } from "../lib/reviewSubmission";

const RATINGS = [5, 4, 3, 2, 1];

/** The review form; `name` (the user's full name, empty until loaded) fills the display name. */
export function ReviewForm({ name }: { name: string }) {
  // One id for the life of the form: a send repeated after a failure is the same review.
  const [submissionId] = useState(newSubmissionId);
  const [displayName, setDisplayName] = useState(name);
  const [nameTyped, setNameTyped] = useState(false);
  const [sent, setSent] = useState(false);
  const send = useResourceWrite(reviewWrites.send, { onSuccess: () => setSent(true) });

  useEffect(() => {
    if (!nameTyped) setDisplayName(name);
  }, [name, nameTyped]);

  if (sent) {
    return (
      <p role="status" className="text-sm text-ink">
        Thank you. Your review was sent to VELMORA for review. It will appear on the website only with your permission and
        approval from VELMORA.
      </p>
    );
  }

  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (send.isPending) return;
    const data = new FormData(event.currentTarget);
    void send.run({
      rating: Number(data.get("rating")),
      body: String(data.get("body") ?? ""),
      display_name: String(data.get("display_name") ?? ""),
      publication_consent: data.get("publication_consent") === "on",
      submission_id: submissionId,
      platform: reviewPlatform(),
    });
  };

  return (
    <form className="space-y-4" onSubmit={submit}>
      <p className="text-sm text-graphite">Share your experience with VELMORA. Reviews go to Mission Control first.</p>
      <Field label="Rating">
        <select name="rating" required defaultValue="" className={`${formSelectClass} max-w-xs`}>
          <option value="" disabled>
            Select a rating
          </option>
          {RATINGS.map((rating) => (
            <option key={rating} value={rating}>
              {rating} {rating === 1 ? "star" : "stars"}
            </option>
          ))}
        </select>
      </Field>
      <Field label="Name to display">
        <input
          name="display_name"
          required
          maxLength={120}
          className={formInputClass}
          value={displayName}
          onChange={(event) => {
            setNameTyped(true);
            setDisplayName(event.target.value);
          }}
        />
      </Field>
      <Field label="Your review">
        <textarea name="body" required minLength={10} maxLength={3000} rows={5} className={formInputClass} />
      </Field>
      <label className="flex items-start gap-2 text-sm text-ink">
        <input type="checkbox" name="publication_consent" className="mt-1" />
        You may publish this review with my display name and company on the VELMORA website. (Optional)
      </label>
      {send.error ? <ErrorNotice>{send.error}</ErrorNotice> : null}
      <button type="submit" className={settingsPrimaryButtonClass} disabled={send.isPending}>
        {send.isPending ? "Sending…" : "Send Review"}
      </button>
    </form>
  );
}
