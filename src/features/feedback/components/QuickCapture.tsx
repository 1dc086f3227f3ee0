import type { FormEvent, ReactNode } from "react";
import { Lightbulb } from "lucide-react";
import { Notice, formPanelClass, primaryButtonClass } from "@/components/form";
import { isBlankText } from "@/lib/blankText";
import type { CaptureForm } from "../lib/captureForm";
import { ImprovementSelects } from "./ImprovementSelects";
import { DetailsArea, TitleInput } from "./ImprovementTextFields";

export interface QuickCaptureProps {
  form: CaptureForm;
  onChange: (form: CaptureForm) => void;
  onSubmit: () => void;
  sending: boolean;
  success: string | null;
  /** The page's error line, shown inside the form while the form is shown. */
  errorLine: ReactNode;
}

export function QuickCapture({ form, onChange, onSubmit, sending, success, errorLine }: QuickCaptureProps) {
  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };
  return (
    <form aria-labelledby="quick-capture-heading" className={formPanelClass} onSubmit={submit}>
      <div className="flex items-center gap-2">
        <Lightbulb aria-hidden="true" className="h-5 w-5 text-pine" />
        <h2 id="quick-capture-heading" className="text-lg font-semibold text-ink">
          Quick Capture
        </h2>
      </div>
      <p className="text-sm text-graphite">
        Send it directly to the VELMORA team. Your draft clears only after delivery succeeds.
      </p>
      {success && <Notice>{success}</Notice>}
      <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-[2fr_1fr_1fr_1fr_auto] lg:items-end">
        <TitleInput value={form.title} placeholder="I wish Velmora did..." onChange={(title) => onChange({ ...form, title })} />
        <ImprovementSelects value={form} onChange={onChange} />
        <button
          type="submit"
          className={`${primaryButtonClass} justify-center disabled:cursor-not-allowed disabled:opacity-60`}
          disabled={sending || isBlankText(form.title)}
        >
          {sending ? "Submitting…" : "Submit"}
        </button>
      </div>
      <DetailsArea
        value={form.description}
        placeholder="Details, context, or the exact friction"
        onChange={(description) => onChange({ ...form, description })}
      />
      {errorLine}
    </form>
  );
}
