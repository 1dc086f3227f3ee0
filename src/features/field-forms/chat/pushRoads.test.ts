import { ApiError } from "@/lib/api";
import { disableNotifications, enableNotifications } from "./notificationDelivery";
import { pushShowsNotifications } from "./pushRoads";
import { startPushSession } from "./pushSession";

const service = vi.hoisted(() => ({
  calls: [] as { method: string; path: string; body?: unknown }[],
  refuse: new Set<number>(),
}));
// A P-256 public point as the service gives it: 65 bytes, base64url.
const PUBLIC_KEY = btoa(String.fromCharCode(4, ...Array.from({ length: 64 }, (_, index) => index + 190)))
  .replace(/\+/g, "-")
  .replace(/\//g, "_")
  .replace(/=+$/, "");

vi.mock("@/lib/api", async (importOriginal) => {
  const actual = await importOriginal<typeof import("@/lib/api")>();
  return {
    ...actual,
    apiRequest: vi.fn(async (path: string, init: { method?: string; body?: string } = {}) => {
      const method = init.method ?? "GET";
      service.calls.push({ method, path, body: init.body === undefined ? undefined : JSON.parse(init.body) });
      if (path === "/chat/notifications/config") return { public_key: PUBLIC_KEY };
      const business = Number(new URL(path, "http://service").searchParams.get("business_id"));
      if (service.refuse.has(business)) throw new actual.ApiError("You do not work in this business.", 403);
      return undefined;
    }),
  };
});

const devicePuts = () => service.calls.filter((call) => call.method === "PUT");

/** A browser with a push worker whose subscription succeeds, fails or never answers. */
function installBrowser(subscribe: "ok" | "fail") {
  const subscription = {
    endpoint: "https://push.example/abc",
    unsubscribe: vi.fn(async () => true),
    toJSON: () => ({ endpoint: "https://push.example/abc", keys: { p256dh: "p", auth: "a" } }),
  };
  let subscribed: typeof subscription | null = null;
  const notification = { close: vi.fn() };
  const registration = {
    active: {},
    pushManager: {
      subscribe: vi.fn(async () => {
        if (subscribe === "fail") throw new DOMException("Registration failed - push service error", "AbortError");
        subscribed = subscription;
        return subscription;
      }),
      getSubscription: vi.fn(async () => subscribed),
    },
    getNotifications: vi.fn(async () => [notification]),
  };
  const worker = {
    register: vi.fn(async () => registration),
    getRegistration: vi.fn(async () => registration),
  };
  vi.stubGlobal("navigator", { ...navigator, serviceWorker: worker });
  const Notification = Object.assign(function Notification() {}, { permission: "granted", requestPermission: vi.fn() });
  vi.stubGlobal("Notification", Notification);
  return { worker, registration, subscription, notification };
}

/** The mobile shell's push facility; `emit` plays the device's events. */
function installMobile({ permission = "granted", platform = "ios" } = {}) {
  const listeners = new Map<string, ((value: unknown) => void)[]>();
  const removed: string[] = [];
  const facility = {
    checkPermissions: vi.fn(async () => ({ receive: "prompt" })),
    requestPermissions: vi.fn(async () => ({ receive: permission })),
    register: vi.fn(async () => undefined),
    addListener: vi.fn((event: string, handler: (value: unknown) => void) => {
      listeners.set(event, [...(listeners.get(event) ?? []), handler]);
      return Promise.resolve({
        remove: () => {
          removed.push(event);
          listeners.set(
            event,
            (listeners.get(event) ?? []).filter((entry) => entry !== handler),
          );
        },
      });
    }),
    takeLaunchAction: vi.fn(async () => ({ notification: { data: { url: "/app/chat?notificationId=launch" } } })),
  };
  window.__VELMORA_MOBILE__ = {
    isNativePlatform: () => true,
    getPlatform: () => platform,
    Plugins: { PushNotifications: facility },
  } as never;
  const emit = (event: string, value: unknown) => (listeners.get(event) ?? []).forEach((handler) => handler(value));
  return { facility, emit, removed, listening: (event: string) => (listeners.get(event) ?? []).length };
}

beforeEach(() => {
  service.calls = [];
  service.refuse = new Set();
  localStorage.clear();
});
afterEach(() => {
  vi.unstubAllGlobals();
  delete window.__VELMORA_MOBILE__;
});

describe("browser road", () => {
  it("subscribes the push worker with the service's key and registers the subscription for every business", async () => {
    const { worker, registration } = installBrowser("ok");
    expect(await enableNotifications([2, 3])).toBe("Notifications enabled");
    expect(worker.register).toHaveBeenCalledWith("/chat-notifications-sw.js", { scope: "/chat-notifications-sw.js" });
    const key = (registration.pushManager.subscribe.mock.calls[0] as unknown as [{ applicationServerKey: Uint8Array }])[0]
      .applicationServerKey;
    expect([key.length, key[0], key[64]]).toEqual([65, 4, 253]);
    const installation = localStorage.getItem("velmora-chat-installation");
    expect(devicePuts()).toEqual(
      [2, 3].map((id) => ({
        method: "PUT",
        path: `/chat/notifications/device?business_id=${id}`,
        body: {
          installation_id: installation,
          platform: "web",
          address: JSON.stringify({ endpoint: "https://push.example/abc", keys: { p256dh: "p", auth: "a" } }),
        },
      })),
    );
    expect(await pushShowsNotifications()).toBe(true);
  });

  it("keeps polling when the browser cannot subscribe, and cancels a subscription the service refused", async () => {
    installBrowser("fail");
    expect(await enableNotifications([2])).toBe("Desktop notifications enabled while VELMORA is running");
    expect(devicePuts()).toEqual([]);
    expect(await pushShowsNotifications()).toBe(false);

    const { subscription } = installBrowser("ok");
    service.refuse.add(3);
    await expect(enableNotifications([2, 3])).rejects.toBeInstanceOf(ApiError);
    expect(subscription.unsubscribe).toHaveBeenCalled();
  });

  it("switching off forgets the device at the service, then cancels the subscription and closes open notifications", async () => {
    const { subscription, notification } = installBrowser("ok");
    await enableNotifications([2]);
    await disableNotifications();
    expect(service.calls.at(-1)).toMatchObject({
      method: "DELETE",
      path: `/chat/notifications/device/${localStorage.getItem("velmora-chat-installation")}`,
    });
    expect(subscription.unsubscribe).toHaveBeenCalled();
    expect(notification.close).toHaveBeenCalled();
  });

  it("renews a held subscription's registration when the poller starts with notifications on", async () => {
    installBrowser("ok");
    await enableNotifications([2]);
    service.calls = [];
    localStorage.setItem("velmora-chat-alerts:crew@example.com", "true");
    const end = startPushSession({ email: "crew@example.com", businessIds: [2, 4], open: vi.fn() });
    await vi.waitFor(() =>
      expect(devicePuts().map((call) => call.path)).toEqual([
        "/chat/notifications/device?business_id=2",
        "/chat/notifications/device?business_id=4",
      ]),
    );
    end();
  });
});

describe("mobile road", () => {
  it("asks permission, waits for the device's token and registers it for every business", async () => {
    const { facility, emit, listening } = installMobile();
    const enabling = enableNotifications([2, 3]);
    await vi.waitFor(() => expect(facility.register).toHaveBeenCalled());
    emit("registration", { value: "device-token-1" });
    expect(await enabling).toBe("Notifications enabled");
    expect(
      devicePuts().map((call) => [
        call.path,
        (call.body as { platform: string; address: string }).platform,
        (call.body as { address: string }).address,
      ]),
    ).toEqual([
      ["/chat/notifications/device?business_id=2", "ios", "device-token-1"],
      ["/chat/notifications/device?business_id=3", "ios", "device-token-1"],
    ]);
    await vi.waitFor(() => expect(listening("registration") + listening("registrationError")).toBe(0));
    expect(await pushShowsNotifications()).toBe(true);
  });

  it.each([
    ["permission refused", { permission: "denied" }, () => undefined, "Notifications are blocked in device settings."],
    [
      "no token",
      { permission: "granted" },
      (emit: (event: string, value: unknown) => void) => emit("registrationError", { error: "no play services" }),
      "Unable to change notification settings.",
    ],
  ])("fails with a message when %s, registering nothing", async (_case, options, play, message) => {
    const { facility, emit } = installMobile(options);
    const enabling = enableNotifications([2]);
    if (options.permission !== "denied") await vi.waitFor(() => expect(facility.register).toHaveBeenCalled());
    play(emit);
    await expect(enabling).rejects.toThrow(message);
    expect(devicePuts()).toEqual([]);
  });

  it("opens acted-on and launching notifications and re-registers a changed token while switched on", async () => {
    const { emit, removed } = installMobile({ platform: "android" });
    const open = vi.fn();
    const end = startPushSession({ email: "crew@example.com", businessIds: [2], open });
    await vi.waitFor(() => expect(open).toHaveBeenCalledWith("/app/chat?notificationId=launch"));
    emit("pushNotificationActionPerformed", { notification: { data: { url: "/app/calendar?reminderId=x" } } });
    expect(open).toHaveBeenLastCalledWith("/app/calendar?reminderId=x");

    emit("registration", { value: "while-off" });
    localStorage.setItem("velmora-chat-alerts:crew@example.com", "true");
    emit("registration", { value: "new-token" });
    await vi.waitFor(() => expect(devicePuts()).toHaveLength(1));
    expect(devicePuts()[0].body).toMatchObject({ platform: "android", address: "new-token" });

    end();
    await vi.waitFor(() => expect(removed.sort()).toEqual(["pushNotificationActionPerformed", "registration"]));
    emit("pushNotificationActionPerformed", { notification: { data: { url: "/app/chat?notificationId=late" } } });
    expect(open).toHaveBeenCalledTimes(2);
  });
});
