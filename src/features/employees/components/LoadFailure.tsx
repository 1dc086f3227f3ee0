import { formButtonClass } from "@/components/form";
import { errorText } from "@/lib/errorText";
import { REQUEST_FAILED_MESSAGE } from "@/lib/api";

interface LoadFailureProps {
  /** The sentence before the error's own message, e.g. "Unable to load contact. ". */
  lead: string;
  error: unknown;
  retryLabel: string;
  onRetry: () => void;
}

/** A section's failed read: what failed, why, and a button that reads again. */
export function LoadFailure({ lead, error, retryLabel, onRetry }: LoadFailureProps) {
  return (
    <div role="alert" className="rounded-lg border border-red-200 bg-red-50 px-4 py-3 text-sm text-red-700">
      {lead}
      {errorText(error, REQUEST_FAILED_MESSAGE)}{" "}
      <button type="button" className={`${formButtonClass} ml-2`} onClick={onRetry}>
        {retryLabel}
      </button>
    </div>
  );
}
