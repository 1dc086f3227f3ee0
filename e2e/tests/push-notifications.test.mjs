// The chat push worker in Chromium: push messages are delivered through the
// DevTools protocol to a registration of /chat-notifications-sw.js, and the
// notifications it shows are read back from the page once the browser reports
// the push handled.
//
// The list is never read while a push is being handled: Chromium drops from its
// notification store every notification written before a read started that is
// not on display yet, so a read landing between the worker's showNotification
// and the display loses that notification for good (a busy machine widens the
// gap). The DevTools push log says when the worker's push event has finished,
// and by then what it showed is on display.
//
// Chromium's headless shell, which the other files use, has no notification
// service (a push event there ends "waitUntil Rejected"): this file runs in the
// full browser.
import { before, beforeEach, describe, it } from "node:test";
import assert from "node:assert/strict";
import { usePage } from "../support/pageFixture.mjs";
import { SERVICE_URL } from "../support/service.mjs";
import { eventually } from "../support/eventually.mjs";

const SCOPE = `${SERVICE_URL}/push-check/`;
const ID = "0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b";
const OTHER_ID = "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d";
const DAY_MS = 86400000;

describe("chat push worker", () => {
  const browser = usePage({ fresh: "file", fullBrowser: true });
  let cdp;
  let registrationId;
  let tagCounter = 0;
  // The pushes the browser reports handled, oldest first, and who waits for the next.
  const pushesHandled = [];
  const pushWaiters = [];

  before(async () => {
    await browser.context.grantPermissions(["notifications"], { origin: SERVICE_URL });
    cdp = await browser.context.newCDPSession(browser.page);
    const registered = new Promise((resolve) => {
      cdp.on("ServiceWorker.workerRegistrationUpdated", ({ registrations }) => {
        const match = registrations.find((entry) => entry.scopeURL === SCOPE && !entry.isDeleted);
        if (match) resolve(match.registrationId);
      });
    });
    cdp.on("BackgroundService.backgroundServiceEventReceived", ({ backgroundServiceEvent: event }) => {
      if (event.service === "pushMessaging" && event.eventName === "Push event completed") {
        const status = event.eventMetadata.find((entry) => entry.key === "Status")?.value;
        pushesHandled.push({ registrationId: event.serviceWorkerRegistrationId, status });
        for (const waiter of pushWaiters.splice(0)) waiter();
      }
    });
    await cdp.send("BackgroundService.setRecording", { shouldRecord: true, service: "pushMessaging" });
    await cdp.send("BackgroundService.startObserving", { service: "pushMessaging" });
    await cdp.send("ServiceWorker.enable");
    // A static file of the origin: the application (and its own worker) stays out of the way.
    await browser.page.goto("/manifest.webmanifest");
    // Pushes reach only an activated worker: "installed" and "activating" come first.
    await browser.page.evaluate(async (scope) => {
      const registration = await navigator.serviceWorker.register("/chat-notifications-sw.js", { scope });
      const worker = registration.active ?? registration.waiting ?? registration.installing;
      if (worker.state !== "activated") {
        await /** @type {Promise<void>} */ (
          new Promise((resolve, reject) =>
            worker.addEventListener("statechange", () => {
              if (worker.state === "activated") resolve();
              else if (worker.state === "redundant") reject(new Error("the push worker became redundant"));
            }),
          )
        );
      }
    }, SCOPE);
    registrationId = await registered;
  });
  beforeEach(() => closeAll());

  function uniqueTag(kind = "chat") {
    tagCounter += 1;
    return `${kind}-${String(tagCounter).padStart(8, "0")}-1111-2222-3333-444455556666`;
  }

  /** Delivers a push and waits until the worker has handled it (shown what it shows, or dropped it). */
  async function push(payload) {
    const data = typeof payload === "string" ? payload : JSON.stringify(payload);
    const handledBefore = pushesHandled.length;
    await cdp.send("ServiceWorker.deliverPushMessage", { origin: SERVICE_URL, registrationId, data });
    // A busy machine can take several seconds to wake the worker for a push.
    const deadline = Date.now() + 60000;
    while (pushesHandled.length === handledBefore) {
      const left = deadline - Date.now();
      if (left <= 0) throw new Error(`no push event finished for ${data}`);
      await /** @type {Promise<void>} */ (
        new Promise((resolve) => {
          const timer = setTimeout(resolve, left);
          pushWaiters.push(() => (clearTimeout(timer), resolve()));
        })
      );
    }
    assert.equal(pushesHandled.length, handledBefore + 1, "one push handled per push delivered");
    assert.deepEqual(pushesHandled.at(-1), { registrationId, status: "Success" });
  }

  function shown() {
    return browser.page.evaluate(async (scope) => {
      const registration = await navigator.serviceWorker.getRegistration(scope);
      const list = await registration.getNotifications();
      return list.map((notification) => ({
        title: notification.title,
        body: notification.body,
        tag: notification.tag,
        url: notification.data?.url,
      }));
    }, SCOPE);
  }

  /**
   * Closes every notification shown and waits until the registration lists none: a close reaches
   * the browser's notification store in its own time, and a list read before it still holds the
   * closed one, which a later read would take for a new notification.
   */
  async function closeAll() {
    await browser.page.evaluate(async (scope) => {
      const registration = await navigator.serviceWorker.getRegistration(scope);
      if (registration) for (const notification of await registration.getNotifications()) notification.close();
    }, SCOPE);
    await eventually(shown, (list) => list.length === 0, { timeoutMs: 15000, message: "the notifications closed" });
  }

  it("shows a chat message as a fixed text, never its content", async () => {
    const tag = uniqueTag();
    await push({ url: `/app/chat?notificationId=${ID}`, tag, body: "Secret message text" });
    assert.deepEqual(await shown(), [{ title: "VELMORA", body: "New Chat message", tag, url: `/app/chat?notificationId=${ID}` }]);
  });

  it("shows a calendar reminder with its text, or a fixed text without one", async () => {
    const withText = uniqueTag("calendar");
    await push({ url: `/app/calendar?reminderId=${ID}`, tag: withText, body: "Roof inspection at 9:00" });
    assert.equal((await shown())[0].body, "Roof inspection at 9:00");
    await closeAll();
    await push({ url: `/app/calendar?reminderId=${OTHER_ID}`, tag: uniqueTag("calendar"), body: 42 });
    assert.equal((await shown())[0].body, "Calendar event reminder");
  });

  it("shows a tag once while it is remembered", async () => {
    const tag = uniqueTag();
    await push({ url: `/app/chat?notificationId=${ID}`, tag });
    assert.equal((await shown()).length, 1);
    await closeAll();
    await push({ url: `/app/chat?notificationId=${ID}`, tag });
    assert.deepEqual(await shown(), []);
  });

  it("suppresses a tag remembered more than a day ago once, dropping its entry, then shows it again", async () => {
    const tag = uniqueTag();
    await browser.page.evaluate(
      ([key, time]) =>
        /** @type {Promise<void>} */ (
          new Promise((resolve, reject) => {
            const open = indexedDB.open("velmora-chat-push", 1);
            open.onupgradeneeded = () => open.result.createObjectStore("seen");
            open.onsuccess = () => {
              const transaction = open.result.transaction("seen", "readwrite");
              transaction.objectStore("seen").put(time, key);
              transaction.oncomplete = () => (open.result.close(), resolve());
              transaction.onerror = () => reject(transaction.error);
            };
            open.onerror = () => reject(open.error);
          })
        ),
      [tag, Date.now() - DAY_MS - 60000],
    );
    await push({ url: `/app/chat?notificationId=${ID}`, tag });
    assert.deepEqual(await shown(), []);
    await push({ url: `/app/chat?notificationId=${ID}`, tag });
    assert.equal((await shown()).length, 1);
  });

  for (const [name, payload] of [
    ["text that is not JSON", "not json"],
    ["upper-case hex digits", { url: `/app/chat?notificationId=${ID.toUpperCase()}` }],
    ["an extra query key", { url: `/app/chat?notificationId=${ID}&x=1` }],
    ["a fragment", { url: `/app/chat?notificationId=${ID}#top` }],
    ["another path", { url: `/app/settings?notificationId=${ID}` }],
    ["an absolute address", { url: `https://evil.example/app/chat?notificationId=${ID}` }],
    ["a tag of the wrong form", { url: `/app/chat?notificationId=${ID}`, tag: "chat-123" }],
  ]) {
    it(`drops a push with ${name}`, async () => {
      await push(typeof payload === "string" ? payload : { tag: uniqueTag(), ...payload });
      assert.deepEqual(await shown(), []);
    });
  }
});
