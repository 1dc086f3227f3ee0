import { NotificationPoller, type NotificationItem, type NotificationPage } from "./notificationPoller";

const EMAIL = "crew@example.com";
const url = (n: number) => `/app/chat?notificationId=00000000-0000-4000-8000-${String(n).padStart(12, "0")}`;
const serialLock = <T>(_name: string, work: () => Promise<T>) => work();

function poller(
  answers: Record<string, NotificationPage | Error>,
  { calendar = false, businessIds = [2, 3], pushShows = undefined as (() => Promise<boolean>) | undefined } = {},
) {
  const requested: string[] = [];
  const shown: NotificationItem[] = [];
  const marksWhenShown: (string | null)[] = [];
  const instance = new NotificationPoller(
    {
      email: EMAIL,
      businessIds,
      calendar,
      request: async (path) => {
        requested.push(path);
        const answer = answers[path];
        if (!answer || answer instanceof Error) throw answer ?? new Error(`unexpected ${path}`);
        return answer;
      },
      show: (item) => {
        shown.push(item);
        marksWhenShown.push(localStorage.getItem(`velmora-chat-seen:${EMAIL}:2`));
      },
      pushShows,
    },
    serialLock,
  );
  return { instance, requested, shown, marksWhenShown };
}

describe("NotificationPoller", () => {
  beforeEach(() => {
    localStorage.clear();
    localStorage.setItem(`velmora-chat-alerts:${EMAIL}`, "true");
  });

  it("asks each source in order, passes cursors back encoded and shows each new item once, marked first", async () => {
    const cursor = "c2hhcmVk+/=";
    const { instance, requested, shown, marksWhenShown } = poller(
      {
        "/chat/notifications?business_id=2": {
          items: [
            { id: 5, url: url(5) },
            { id: 7, url: url(7), body: "Hello" },
            { id: 6, url: url(6) },
            { id: 8, url: "https://evil.example/" },
          ],
          cursor,
        },
        "/chat/notifications?business_id=3": { items: [], cursor: "x" },
        "/calendar/reminders": {
          items: [{ id: 1, url: `/app/calendar?reminderId=${url(1).slice(-36)}`, body: "Pour concrete" }],
          cursor: "r=1",
        },
        [`/chat/notifications?business_id=2&after=${encodeURIComponent(cursor).replace(/%20/g, "+")}`]: {
          items: [{ id: 7, url: url(7) }],
          cursor,
        },
        "/chat/notifications?business_id=3&after=x": { items: [], cursor: "x" },
        "/calendar/reminders?after=r%3D1": { items: [], cursor: "r=1" },
      },
      { calendar: true },
    );
    await instance.pass();
    expect(shown.map((item) => item.id)).toEqual([5, 7, 1]);
    expect(marksWhenShown.slice(0, 2)).toEqual(["5", "7"]);
    expect(localStorage.getItem(`velmora-chat-seen:${EMAIL}:0`)).toBe("1");

    await instance.pass();
    expect(requested.slice(3)).toEqual([
      "/chat/notifications?business_id=2&after=c2hhcmVk%2B%2F%3D",
      "/chat/notifications?business_id=3&after=x",
      "/calendar/reminders?after=r%3D1",
    ]);
    expect(shown).toHaveLength(3);
  });

  it("does nothing while switched off, skips the calendar without access, and ends a pass at the first failure", async () => {
    const { instance, requested, shown } = poller({
      "/chat/notifications?business_id=2": new Error("offline"),
      "/chat/notifications?business_id=3": { items: [{ id: 1, url: url(1) }], cursor: "x" },
    });
    localStorage.removeItem(`velmora-chat-alerts:${EMAIL}`);
    await instance.pass();
    expect(requested).toEqual([]);

    localStorage.setItem(`velmora-chat-alerts:${EMAIL}`, "true");
    await instance.pass();
    expect(requested).toEqual(["/chat/notifications?business_id=2"]);
    expect(shown).toEqual([]);
  });

  it("keeps what was seen across a restart and drops answers that arrive after a stop", async () => {
    localStorage.setItem(`velmora-chat-seen:${EMAIL}:2`, "9");
    const page = { items: [{ id: 9, url: url(9) }], cursor: "a" };
    const restarted = poller({ "/chat/notifications?business_id=2": page }, { businessIds: [2] });
    await restarted.instance.pass();
    expect(restarted.shown).toEqual([]);

    const stopping = poller(
      { "/chat/notifications?business_id=2": { items: [{ id: 10, url: url(10) }], cursor: "b" } },
      { businessIds: [2] },
    );
    const running = stopping.instance.pass();
    stopping.instance.stop();
    await running;
    expect(stopping.shown).toEqual([]);
  });

  it("leaves items to push where push shows them, still keeping each source's cursor", async () => {
    let pushed = true;
    const answers = {
      "/chat/notifications?business_id=2": { items: [{ id: 5, url: url(5) }], cursor: "a" },
      "/chat/notifications?business_id=2&after=a": { items: [{ id: 6, url: url(6) }], cursor: "b" },
    };
    const { instance, requested, shown } = poller(answers, { businessIds: [2], pushShows: async () => pushed });
    await instance.pass();
    expect(shown).toEqual([]);
    expect(localStorage.getItem(`velmora-chat-seen:${EMAIL}:2`)).toBeNull();
    // The subscription ended (push unreachable, switched off elsewhere): the poller shows again.
    pushed = false;
    await instance.pass();
    expect(requested).toEqual(["/chat/notifications?business_id=2", "/chat/notifications?business_id=2&after=a"]);
    expect(shown.map((item) => item.id)).toEqual([6]);
  });
});
