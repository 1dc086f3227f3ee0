/**
 * What the guard shows while the current user cannot be read: the full screen
 * when no user was loaded in this visit, else a notice over the page, which
 * stays mounted so that nothing typed into it is lost.
 */
const HEADING = "VELMORA could not reconnect";
const TEXT = "Check your connection. VELMORA will retry automatically without leaving this page.";

export function ReconnectScreen() {
  return (
    <main className="grid min-h-screen place-items-center bg-linen px-6 text-ink">
      <div className="max-w-md rounded-lg border border-danger-border bg-surface p-6 text-center shadow-sm">
        <h1 className="text-xl font-semibold">{HEADING}</h1>
        <p className="mt-2 text-sm text-graphite">{TEXT}</p>
      </div>
    </main>
  );
}

/** A banner that takes no clicks from the page beneath it and, announced politely, does not interrupt typing. */
export function ReconnectNotice() {
  return (
    <div className="pointer-events-none fixed inset-x-0 top-3 z-[90] flex justify-center px-4">
      <section
        role="status"
        aria-labelledby="reconnect-notice-title"
        className="max-w-md rounded-lg border border-danger-border bg-surface px-5 py-3 text-center text-ink shadow-lg"
      >
        <h2 id="reconnect-notice-title" className="text-base font-semibold">
          {HEADING}
        </h2>
        <p className="mt-1 text-sm text-graphite">{TEXT}</p>
      </section>
    </div>
  );
}
