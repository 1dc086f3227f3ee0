/**
 * One user's notification poller: asks each source (every business's chat,
 * then the calendar's reminders) for items after its cursor and shows each
 * item once per device, the seen mark written before the item is shown.
 */
import { safeNotificationUrl, seenKey, notificationsOn } from "./notificationAddress";

export interface NotificationItem {
  id: number;
  url: string;
  body?: string;
}

export interface NotificationPage {
  items: NotificationItem[];
  cursor: string;
}

export interface PollerSetup {
  email: string;
  businessIds: number[];
  /** The owner, or a user granted the calendar. */
  calendar: boolean;
  request: (path: string) => Promise<NotificationPage>;
  show: (item: NotificationItem) => void | Promise<void>;
  /** True where push shows the notifications (mobile shell, a subscribed browser): items are then skipped. */
  pushShows?: () => Promise<boolean>;
}

export const REMINDERS_SOURCE = 0;
export const POLL_INTERVAL_MS = 15_000;

type Locker = <T>(name: string, work: () => Promise<T>) => Promise<T>;

// Where the lock manager is missing, one section per name inside this window.
const sections = new Map<string, Promise<unknown>>();
const inMemoryLock: Locker = (name, work) => {
  const previous = sections.get(name) ?? Promise.resolve();
  const next = previous.catch(() => undefined).then(work);
  sections.set(name, next);
  void next
    .finally(() => {
      if (sections.get(name) === next) sections.delete(name);
    })
    .catch(() => undefined);
  return next;
};

/** An exclusive lock shared by every window of the application where the lock manager exists. */
export const withLock: Locker = (name, work) => {
  const locks = typeof navigator !== "undefined" ? navigator.locks : undefined;
  return locks
    ? (locks.request(name, { mode: "exclusive" }, work) as Promise<Awaited<ReturnType<typeof work>>>)
    : inMemoryLock(name, work);
};

export class NotificationPoller {
  private readonly cursors = new Map<number, string>();
  private running = false;
  private stopped = false;

  constructor(
    private readonly setup: PollerSetup,
    private readonly lock: Locker = withLock,
  ) {}

  stop() {
    this.stopped = true;
  }

  get isStopped() {
    return this.stopped;
  }

  private sources(): { id: number; path: string }[] {
    const chat = this.setup.businessIds.map((id) => {
      const query = new URLSearchParams({ business_id: String(id) });
      const cursor = this.cursors.get(id);
      if (cursor !== undefined) query.set("after", cursor);
      return { id, path: `/chat/notifications?${query}` };
    });
    if (!this.setup.calendar) return chat;
    const cursor = this.cursors.get(REMINDERS_SOURCE);
    const query = cursor === undefined ? "" : `?${new URLSearchParams({ after: cursor })}`;
    return [...chat, { id: REMINDERS_SOURCE, path: `/calendar/reminders${query}` }];
  }

  /** One pass over every source; any failure ends it quietly, keeping the cursors already stored. */
  async pass(): Promise<void> {
    if (this.running || this.stopped || !notificationsOn(this.setup.email)) return;
    this.running = true;
    try {
      for (const source of this.sources()) {
        const page = await this.setup.request(source.path);
        if (this.stopped) return;
        this.cursors.set(source.id, page.cursor);
        if (page.items?.length && (await this.setup.pushShows?.())) continue;
        for (const item of page.items ?? []) await this.consider(source.id, item);
      }
    } catch {
      // The next pass tries again with the cursors it has.
    } finally {
      this.running = false;
    }
  }

  private async consider(sourceId: number, item: NotificationItem) {
    const url = safeNotificationUrl(item.url);
    if (url === undefined || !Number.isInteger(item.id)) return;
    const key = seenKey(this.setup.email, sourceId);
    await this.lock(key, async () => {
      const seen = Number(window.localStorage.getItem(key) ?? "0") || 0;
      if (item.id <= seen) return;
      // Marked first: another window or a crash right after must not show it twice.
      window.localStorage.setItem(key, String(item.id));
      try {
        await this.setup.show({ ...item, url });
      } catch {
        // A notification that could not be shown is not retried.
      }
    });
  }
}
