import { useState, type KeyboardEvent } from "react";
import { Download } from "lucide-react";
import { APP_VERSION } from "@/lib/currentUser";
import { isMobileShellRuntime } from "@/lib/runtime";
import { useNativeUpdater } from "@/components/nativeUpdater";
import { formButtonClass } from "@/components/form";
import { useAppSettings } from "../api/appSettingsApi";
import { CURRENT_RELEASE, domainWithoutScheme } from "./release";

function Row({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex flex-wrap justify-between gap-2 py-1.5 text-sm">
      <dt className="text-graphite">{label}</dt>
      <dd className="font-medium break-all text-ink">{value}</dd>
    </div>
  );
}

export function UpdateCheck() {
  const { checkForUpdates, stage, statusMessage } = useNativeUpdater();
  const checking = stage === "checking";
  return (
    <div className="space-y-2">
      <button
        type="button"
        className={`${formButtonClass} inline-flex items-center gap-2`}
        disabled={checking}
        onClick={() => void checkForUpdates(true)}
      >
        <Download size={16} aria-hidden="true" />
        {checking ? "Checking…" : "Check for Updates"}
      </button>
      {statusMessage ? <p className="text-sm text-graphite">{statusMessage}</p> : null}
    </div>
  );
}

export function WhatsNew() {
  const [open, setOpen] = useState(false);
  // The button's own Enter and Space activation, once per press: a held key's repeats do nothing.
  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if ((event.key === "Enter" || event.key === " ") && event.repeat) event.preventDefault();
  };
  return (
    <div className="space-y-2">
      <button
        type="button"
        aria-expanded={open}
        aria-controls="settings-whats-new-panel"
        className="text-sm font-semibold text-ink"
        onKeyDown={onKeyDown}
        onClick={() => setOpen((value) => !value)}
      >
        {open ? "▼ What's New" : "▶ What's New"} Version {CURRENT_RELEASE.version}
      </button>
      {open ? (
        <ul id="settings-whats-new-panel" className="list-disc space-y-1 pl-5 text-sm text-graphite">
          {CURRENT_RELEASE.highlights.map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}

/** Version, the web application's address, the update check and the release highlights. */
export function VersionSettings() {
  const settings = useAppSettings();
  const address = settings.data?.frontend_url || window.location.origin;
  return (
    <div className="space-y-4">
      <dl className="divide-y divide-ink/10">
        <Row label="Version" value={APP_VERSION} />
        <Row label="Domain" value={domainWithoutScheme(address)} />
        <Row label="Developer" value="Built by the VELMORA team" />
      </dl>
      {isMobileShellRuntime() ? null : <UpdateCheck />}
      <WhatsNew />
    </div>
  );
}
