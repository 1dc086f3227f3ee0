/** The quick-capture form: its contents, the empty form, and the body sent for it. */
import type { ImprovementSubmission } from "../api/feedbackApi";

export interface CaptureForm {
  title: string;
  description: string;
  feedback_type: string;
  priority: string;
  related_module: string;
}

export const EMPTY_CAPTURE: CaptureForm = {
  title: "",
  description: "",
  feedback_type: "feature",
  priority: "medium",
  related_module: "other",
};

/** The body sent for a filled form: trimmed texts, blank details as null. */
export function submissionOf(form: CaptureForm): ImprovementSubmission {
  const description = form.description.trim();
  return {
    title: form.title.trim(),
    description: description || null,
    feedback_type: form.feedback_type,
    priority: form.priority,
    related_module: form.related_module,
  };
}
