/** Sends the phone's browser on to the Android application with the calendar authorisation. */
import { useEffect } from "react";

export function AndroidCalendarReturn({ intentUrl }: { intentUrl: string }) {
  useEffect(() => {
    window.location.replace(intentUrl);
  }, [intentUrl]);

  return (
    <main className="grid min-h-screen place-items-center bg-linen px-6 text-ink">
      <div className="max-w-md rounded-xl bg-white p-8 text-center shadow-shell ring-1 ring-ink/5">
        <h1 className="text-2xl font-semibold tracking-tight">Return to VELMORA</h1>
        <p className="mt-3 text-sm text-graphite">Your calendar connection is ready to continue in the Android app.</p>
        <a className="mt-6 inline-block text-sm font-semibold text-pine hover:underline" href={intentUrl}>
          Open VELMORA
        </a>
      </div>
    </main>
  );
}
