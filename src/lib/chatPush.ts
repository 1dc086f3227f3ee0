/**
 * The push worker of chat and reminder notifications in a plain browser: its
 * registration, its push subscription, and the clean-up that ends both with a
 * session or when notifications are switched off.
 */
export const CHAT_PUSH_WORKER_URL = "/chat-notifications-sw.js";
// The worker's scope is its own address: it controls no page (the page worker
// owns "/"), and looking it up by that address finds exactly this registration.
const CHAT_PUSH_SCOPE = CHAT_PUSH_WORKER_URL;

function workerContainer(): ServiceWorkerContainer | undefined {
  return typeof navigator !== "undefined" && "serviceWorker" in navigator ? navigator.serviceWorker : undefined;
}

/** The push worker's registration, when one exists. */
export async function chatPushRegistration(): Promise<ServiceWorkerRegistration | undefined> {
  return (await workerContainer()?.getRegistration(CHAT_PUSH_WORKER_URL)) ?? undefined;
}

/** Registers the push worker (or finds it registered) and waits until it is active. */
export async function registerChatPushWorker(): Promise<ServiceWorkerRegistration> {
  const container = workerContainer();
  if (!container) throw new Error("Push is not available in this browser.");
  const registration = await container.register(CHAT_PUSH_WORKER_URL, { scope: CHAT_PUSH_SCOPE });
  const pending = registration.installing ?? registration.waiting;
  if (!registration.active && pending) {
    await new Promise<void>((resolve) => {
      const settle = () => {
        if (pending.state === "activated" || pending.state === "redundant") resolve();
      };
      pending.addEventListener("statechange", settle);
      settle();
    });
  }
  return registration;
}

/** Whether the push worker holds a push subscription (then push shows the notifications). */
export async function hasChatPushSubscription(): Promise<boolean> {
  try {
    const registration = await chatPushRegistration();
    return Boolean(await registration?.pushManager?.getSubscription());
  } catch {
    return false;
  }
}

/** Cancels the push subscription and closes the worker's open notifications. */
export async function retireChatPush(): Promise<void> {
  const registration = await chatPushRegistration();
  if (!registration) return;
  const subscription = await registration.pushManager?.getSubscription();
  if (subscription) await subscription.unsubscribe();
  const notifications = await registration.getNotifications();
  for (const notification of notifications) notification.close();
}
