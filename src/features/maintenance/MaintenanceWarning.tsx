/**
 * The maintenance notice shown above every page. It polls the service's public
 * status, backs off while the service cannot be reached, and counts down by the
 * service's clock (the answer's time plus the monotonic time since it came), so
 * a device clock that is off does not matter.
 */
import { useEffect, useRef, useState } from "react";
import { apiRequest } from "../../lib/api";
import { isMobileShellRuntime } from "../../lib/runtime";
import { listenToAppState } from "@/lib/mobile/mobileAppState";
import {
  POLL_MIN_SPACING_MS,
  POLL_TIMEOUT_MS,
  STATUS_FRESH_MS,
  maintenanceMessage,
  nextPollDelay,
  readDismissedRevision,
  storeDismissedRevision,
  validateStatus,
  type MaintenanceAnnouncement,
} from "./maintenanceStatus";
import "./MaintenanceWarning.css";

export { maintenanceMessage, validateStatus } from "./maintenanceStatus";

interface GoodStatus {
  notice: MaintenanceAnnouncement | null;
  serverTime: number;
  /** Monotonic clock reading when the answer arrived. */
  receivedAt: number;
}

const monotonicNow = () => performance.now();

export function MaintenanceWarning() {
  const [status, setStatus] = useState<GoodStatus | null>(null);
  const [stale, setStale] = useState(false);
  const [dismissed, setDismissed] = useState(readDismissedRevision);
  const [, setTick] = useState(0);
  const failures = useRef(0);

  useEffect(() => {
    let disposed = false;
    let inFlight = false;
    let lastPollStart = Number.NEGATIVE_INFINITY;
    let timer: ReturnType<typeof setTimeout> | null = null;
    let controller: AbortController | null = null;
    let deadline: ReturnType<typeof setTimeout> | null = null;
    let removeAppListener: (() => void) | null = null;

    const hidden = () => document.visibilityState === "hidden";

    function schedule() {
      if (timer !== null) clearTimeout(timer);
      timer = setTimeout(() => {
        timer = null;
        void poll();
      }, nextPollDelay(failures.current));
    }

    async function poll() {
      if (disposed || inFlight || hidden() || monotonicNow() - lastPollStart < POLL_MIN_SPACING_MS) return;
      inFlight = true;
      lastPollStart = monotonicNow();
      if (timer !== null) {
        clearTimeout(timer);
        timer = null;
      }
      const request = new AbortController();
      controller = request;
      const timeout = setTimeout(() => request.abort(), POLL_TIMEOUT_MS);
      deadline = timeout;
      try {
        const answer: unknown = await apiRequest("/maintenance", {
          authenticated: false,
          credentials: "omit",
          cache: "no-store",
          signal: request.signal,
        });
        if (disposed) return;
        validateStatus(answer);
        setStatus({
          notice: answer.announcement,
          serverTime: Date.parse(answer.server_now),
          receivedAt: monotonicNow(),
        });
        setStale(false);
        failures.current = 0;
      } catch {
        if (disposed) return;
        setStale(true);
        failures.current += 1;
      } finally {
        clearTimeout(timeout);
        inFlight = false;
        if (controller === request) controller = null;
      }
      if (!disposed) schedule();
    }

    const trigger = () => void poll();
    const visibility = () => {
      if (hidden()) setStale(true);
      else trigger();
    };

    document.addEventListener("visibilitychange", visibility);
    window.addEventListener("focus", trigger);
    window.addEventListener("online", trigger);
    if (isMobileShellRuntime()) {
      void listenToAppState((active) => (active ? trigger() : setStale(true)))
        .then((remove) => {
          if (disposed) remove();
          else removeAppListener = remove;
        })
        .catch(() => undefined);
    }
    const ticker = setInterval(() => setTick((value) => value + 1), 1000);
    void poll();

    return () => {
      disposed = true;
      controller?.abort();
      if (deadline !== null) clearTimeout(deadline);
      if (timer !== null) clearTimeout(timer);
      clearInterval(ticker);
      document.removeEventListener("visibilitychange", visibility);
      window.removeEventListener("focus", trigger);
      window.removeEventListener("online", trigger);
      removeAppListener?.();
    };
  }, []);

  if (!status || !status.notice || status.notice.revision === dismissed) return null;
  const notice = status.notice;
  const elapsed = Math.max(0, monotonicNow() - status.receivedAt);
  const serviceNow = status.serverTime + elapsed;
  if (serviceNow >= Date.parse(notice.expires_at)) return null;
  const startsAt = Date.parse(notice.starts_at);
  const uncertain = stale || elapsed > STATUS_FRESH_MS;

  function dismiss() {
    setDismissed(notice.revision);
    storeDismissedRevision(notice.revision);
  }

  return (
    <aside className="maintenance-warning" aria-label="Scheduled maintenance">
      <div role="status" aria-live="polite" aria-atomic="true">
        <strong>
          {uncertain
            ? "Scheduled maintenance was announced. Please save your work and close VELMORA."
            : maintenanceMessage(startsAt - serviceNow)}
        </strong>
      </div>
      <p>
        {uncertain
          ? "Unable to confirm the current schedule. Reconnecting automatically."
          : `Scheduled start: ${new Date(startsAt).toLocaleString()}.`}
      </p>
      <button type="button" aria-label="Dismiss maintenance warning" onClick={dismiss}>
        Dismiss
      </button>
    </aside>
  );
}

export default MaintenanceWarning;
