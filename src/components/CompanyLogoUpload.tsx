import { useRef, useState } from "react";
import { formButtonClass, secondaryButtonClass } from "@/components/form";
import { prepareCompanyLogo } from "@/lib/companyLogo";
import { errorText } from "@/lib/errorText";

interface CompanyLogoUploadProps {
  value: string;
  onChange: (value: string) => void;
}

/** The company-logo field: preview, upload or change, and removal; nothing is sent until its owner saves. */
export function CompanyLogoUpload({ value, onChange }: CompanyLogoUploadProps) {
  const input = useRef<HTMLInputElement>(null);
  // Preparing the image happens on the device; nothing is written, so the busy state is this field's own.
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");

  const choose = async (file: File | undefined) => {
    if (input.current) input.current.value = "";
    if (!file) return;
    setBusy(true);
    setError("");
    try {
      onChange(await prepareCompanyLogo(file));
    } catch (failure) {
      setError(errorText(failure, "Unable to prepare this logo."));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="space-y-2">
      <h4 className="text-sm font-semibold">Company Logo</h4>
      {value ? (
        <img src={value} alt="Company Logo Preview" className="h-16 w-16 rounded border border-ink/15 object-contain" />
      ) : null}
      <div className="flex flex-wrap gap-2">
        <button type="button" className={formButtonClass} disabled={busy} onClick={() => input.current?.click()}>
          {busy ? "Preparing Logo…" : value ? "Change Logo" : "Upload Logo"}
        </button>
        {value ? (
          <button
            type="button"
            className={secondaryButtonClass}
            disabled={busy}
            onClick={() => {
              setError("");
              onChange("");
            }}
          >
            Remove Logo
          </button>
        ) : null}
        <input
          ref={input}
          type="file"
          hidden
          aria-label="Choose Company Logo"
          accept="image/png,image/jpeg"
          disabled={busy}
          onChange={(event) => choose(event.target.files?.[0])}
        />
      </div>
      {error ? (
        <p role="alert" className="text-sm text-red-700">
          {error}
        </p>
      ) : null}
      <p className="text-xs text-graphite">PNG or JPG, up to 5 MB. Save your changes to keep the logo.</p>
    </div>
  );
}
