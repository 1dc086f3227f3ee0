/**
 * Notifications of new chat messages and calendar reminders on this device: the
 * switch (`ChatNotificationToggle`) and the poller mounted by the application
 * shell (`ChatNotificationCenter`), which shows each new item once, as a toast
 * while the application is in front, else as a system notification.
 */
import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { formButtonClass } from "@/components/form";
import { useBusinesses } from "@/records/businesses";
import { useResourceWrite } from "@/records/resourceWrite";
import { apiRequest } from "@/lib/api";
import { useCurrentUser } from "@/lib/currentUser";
import { hasDesktopBridge } from "@/lib/desktop/bridge";
import { onAction } from "@/lib/desktop/notifications";
import { useAuthStore } from "@/lib/tokenStore";
import { CHAT_ALERTS_EVENT, alertsKey, notificationsOn, safeNotificationUrl } from "./notificationAddress";
import { DEFAULT_BODY, focusAppWindow, hasNotificationFacility, showSystemNotification } from "./notificationDelivery";
import { notificationWrites } from "./notificationWrites";
import { NotificationPoller, POLL_INTERVAL_MS, type NotificationItem, type NotificationPage } from "./notificationPoller";
import { pushShowsNotifications } from "./pushRoads";
import { startPushSession } from "./pushSession";

export { CHAT_ALERTS_EVENT, notificationIdForUrl, safeNotificationUrl } from "./notificationAddress";
export {
  disableNotifications,
  enableNotifications,
  focusAppWindow,
  getInstallationId,
  showSystemNotification,
} from "./notificationDelivery";

/** The switch for notifications on this device, kept per e-mail. */
export function ChatNotificationToggle() {
  const user = useCurrentUser();
  const businesses = useBusinesses();
  const email = user.data?.email;
  const [on, setOn] = useState(false);
  const [status, setStatus] = useState("");
  const enable = useResourceWrite(notificationWrites.enable, {
    onSuccess: (message) => {
      if (email) window.localStorage.setItem(alertsKey(email), "true");
      setOn(true);
      setStatus(message);
      window.dispatchEvent(new Event(CHAT_ALERTS_EVENT));
    },
    onFailure: setStatus,
  });
  const disable = useResourceWrite(notificationWrites.disable, {
    onSuccess: () => setStatus("Notifications disabled"),
    onFailure: setStatus,
  });
  const working = enable.isPending || disable.isPending;

  useEffect(() => setOn(email ? notificationsOn(email) : false), [email]);

  function toggle() {
    if (!email || !businesses.data) return;
    if (!on) {
      void enable.run(businesses.data.businesses.map((business) => business.id));
      return;
    }
    // Off on this device at once; the service and the push road are told after.
    window.localStorage.removeItem(alertsKey(email));
    setOn(false);
    window.dispatchEvent(new Event(CHAT_ALERTS_EVENT));
    void disable.run();
  }

  return (
    <div className="flex flex-col items-end gap-1">
      <button type="button" className={formButtonClass} disabled={working || !email || !businesses.data} onClick={toggle}>
        {working ? "Updating…" : on ? "Disable Notifications" : "Enable Notifications"}
      </button>
      {status && (
        <p role="status" className="text-xs text-ink/70">
          {status}
        </p>
      )}
    </div>
  );
}

function inFront(): boolean {
  return document.visibilityState === "visible" && (document.hasFocus() || !hasNotificationFacility());
}

/** The poller of the signed-in user, with its toast; mounted once by the application shell. */
export function ChatNotificationCenter() {
  const token = useAuthStore((state) => state.token);
  const user = useCurrentUser({ enabled: Boolean(token) });
  const businesses = useBusinesses({ enabled: Boolean(token) });
  const navigate = useNavigate();
  const navigateRef = useRef(navigate);
  navigateRef.current = navigate;
  const [toast, setToast] = useState<{ url: string; body: string } | null>(null);

  const email = user.data?.email;
  const calendar = user.data ? user.data.is_owner || (user.data.permissions ?? []).includes("calendar") : false;
  const businessIds = businesses.data?.businesses.map((business) => business.id).join(",");

  useEffect(() => {
    if (!token || !email || businessIds === undefined) return undefined;
    const ids = businessIds === "" ? [] : businessIds.split(",").map(Number);
    const poller = new NotificationPoller({
      email,
      businessIds: ids,
      calendar,
      request: (path) => apiRequest<NotificationPage>(path),
      pushShows: pushShowsNotifications,
      show: async (item: NotificationItem) => {
        const body = item.body ?? DEFAULT_BODY;
        if (inFront()) setToast({ url: item.url, body });
        else await showSystemNotification(item.url, item.id, body);
      },
    });
    const openAddress = (value: unknown) => {
      const url = safeNotificationUrl(value);
      if (!url || poller.isStopped || !useAuthStore.getState().token) return;
      // A fresh state makes opening the same address again a new visit.
      navigateRef.current(url, { state: { notificationOpen: Date.now() } });
      focusAppWindow().catch(() => undefined);
    };
    let unregister: (() => void) | null = null;
    if (hasDesktopBridge()) {
      onAction((notification) => openAddress(notification.extra?.url))
        .then((registration) => {
          if (poller.isStopped) registration.unregister();
          else unregister = () => registration.unregister();
        })
        .catch(() => undefined);
    }
    const endPush = startPushSession({ email, businessIds: ids, open: openAddress });
    const pass = () => void poller.pass();
    pass();
    const timer = window.setInterval(pass, POLL_INTERVAL_MS);
    window.addEventListener(CHAT_ALERTS_EVENT, pass);
    return () => {
      poller.stop();
      window.clearInterval(timer);
      window.removeEventListener(CHAT_ALERTS_EVENT, pass);
      unregister?.();
      endPush();
    };
  }, [token, email, businessIds, calendar]);

  if (!toast) return null;
  return (
    <div className="fixed right-4 bottom-4 z-50 flex items-center gap-2 rounded-lg border border-ink/10 bg-surface p-2 shadow-lg">
      <button
        type="button"
        className="text-sm"
        onClick={() => {
          const url = safeNotificationUrl(toast.url);
          setToast(null);
          if (url) navigate(url, { state: { notificationOpen: Date.now() } });
        }}
      >
        {toast.body} · Open
      </button>
      <button type="button" aria-label="Dismiss notification" className="px-2" onClick={() => setToast(null)}>
        ×
      </button>
    </div>
  );
}
