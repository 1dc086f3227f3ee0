import { useEffect } from "react";
import { useBlocker } from "react-router";
import { formButtonClass, formPanelClass } from "./form/formStyles";

/** Shared form class lists of the forms, report and chat pages (kept in the form kit). */
export { formInputClass, formButtonClass, formPanelClass } from "./form/formStyles";

export interface ReportTemplateField {
  id: string;
  label: string;
  type: "textarea";
  required: boolean;
  options: string[];
}

export interface ReportTemplate {
  title: string;
  require_photos: boolean;
  fields: ReportTemplateField[];
}

function textareaField(id: string, label: string): ReportTemplateField {
  return { id, label, type: "textarea", required: true, options: [] };
}

/** Ready-made starting point for a new field form; callers edit a deep copy. */
export const END_OF_DAY_REPORT_TEMPLATE: ReportTemplate = {
  title: "End-of-day report",
  require_photos: true,
  fields: [
    textareaField("work_completed", "Work completed today"),
    textareaField("crew", "Crew and subcontractors on site"),
    textareaField("materials", "Materials used or needed"),
    textareaField("issues", "Delays, safety concerns or decisions needed"),
    textareaField("tomorrow", "Plan for the next workday"),
  ],
};

// A letter starts a word unless a letter, digit or apostrophe stands right before it.
const WORD_START = /(?<![\p{L}\p{N}'’])\p{L}/gu;

/** Upper-cases the first letter of every word; no letter is lowered ("3rd" stays "3rd"). */
export function titleCase(text: string): string {
  return text.replace(WORD_START, (letter) => letter.toLocaleUpperCase());
}

function cancelUnload(event: BeforeUnloadEvent) {
  event.preventDefault();
  event.returnValue = "";
}

/**
 * Keeps the user from leaving a form with unsaved or unsent input: while
 * `dirty`, every in-application navigation is held behind an inline prompt,
 * and reloading or closing the page asks through the platform's own prompt.
 */
export function UnsavedWorkGuard({ dirty }: { dirty: boolean }) {
  const blocker = useBlocker(dirty);

  useEffect(() => {
    if (!dirty) return undefined;
    window.addEventListener("beforeunload", cancelUnload);
    return () => window.removeEventListener("beforeunload", cancelUnload);
  }, [dirty]);

  if (blocker.state !== "blocked") return null;

  return (
    <div role="alertdialog" aria-label="Unsaved Work" className={formPanelClass}>
      <p className="text-sm text-ink">Your work has not been saved or sent. Keep editing, or leave and discard it.</p>
      <div className="flex flex-wrap gap-2">
        <button type="button" className={formButtonClass} onClick={() => blocker.reset()}>
          Keep Editing
        </button>
        <button type="button" className={formButtonClass} onClick={() => blocker.proceed()}>
          Leave Without Saving
        </button>
      </div>
    </div>
  );
}
