// Push worker of a plain browser: shows chat and calendar-reminder
// notifications. A message's tag is shown once (remembered for 24 hours in
// IndexedDB); only two in-application addresses may be opened from a click.
// No message text, token or address is stored.
const DATABASE_NAME = "velmora-chat-push";
const STORE_NAME = "seen";
const SEEN_LIFETIME_MS = 86400000;

const UUID = "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}";
const SAFE_LINK = new RegExp(`^/app/(chat\\?notificationId=${UUID}|calendar\\?reminderId=${UUID})$`);
const TAG = /^(chat|calendar)-[0-9a-f-]{36}$/;

function safeLink(url) {
  return typeof url === "string" && SAFE_LINK.test(url);
}

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE_NAME, 1);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(STORE_NAME)) request.result.createObjectStore(STORE_NAME);
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

/** Notes the tag as shown and drops entries older than a day; true when the tag is new. */
function rememberTag(database, tag, now) {
  return new Promise((resolve, reject) => {
    const transaction = database.transaction(STORE_NAME, "readwrite");
    const store = transaction.objectStore(STORE_NAME);
    let fresh = false;
    const lookup = store.get(tag);
    lookup.onsuccess = () => {
      if (lookup.result === undefined) {
        fresh = true;
        store.put(now, tag);
      }
      const cursorRequest = store.openCursor();
      cursorRequest.onsuccess = () => {
        const cursor = cursorRequest.result;
        if (!cursor) return;
        if (typeof cursor.value === "number" && cursor.value < now - SEEN_LIFETIME_MS) cursor.delete();
        cursor.continue();
      };
    };
    transaction.oncomplete = () => resolve(fresh);
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
  });
}

async function handlePush(event) {
  let payload;
  try {
    payload = event.data ? event.data.json() : null;
  } catch {
    return;
  }
  if (!payload || !safeLink(payload.url) || typeof payload.tag !== "string" || !TAG.test(payload.tag)) return;

  let fresh;
  try {
    const database = await openDatabase();
    try {
      fresh = await rememberTag(database, payload.tag, Date.now());
    } finally {
      database.close();
    }
  } catch {
    return;
  }
  if (!fresh) return;

  const isCalendar = payload.url.startsWith("/app/calendar?");
  const body = isCalendar ? (typeof payload.body === "string" ? payload.body : "Calendar event reminder") : "New Chat message";
  await self.registration.showNotification("VELMORA", {
    tag: payload.tag,
    renotify: false,
    body,
    data: { url: payload.url },
  });
}

async function handleClick(event) {
  event.notification.close();
  const url = event.notification.data && event.notification.data.url;
  if (!safeLink(url)) return;
  const target = new URL(url, self.location.origin).href;
  const windows = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
  const existing = windows.find((client) => new URL(client.url).origin === self.location.origin);
  if (existing) {
    try {
      const navigated = await existing.navigate(target);
      await (navigated || existing).focus();
      return;
    } catch {
      // A window this worker does not control cannot be navigated from here: open one.
    }
  }
  await self.clients.openWindow(target);
}

self.addEventListener("push", (event) => {
  event.waitUntil(handlePush(event));
});

self.addEventListener("notificationclick", (event) => {
  event.waitUntil(handleClick(event));
});
