import { act, fireEvent, render, screen } from "@testing-library/react";
import { ApiError, apiRequest } from "../../lib/api";
import { MaintenanceWarning } from "./MaintenanceWarning";

vi.mock("../../lib/api", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../lib/api")>()),
  apiRequest: vi.fn(),
}));

const request = vi.mocked(apiRequest);
const MINUTE = 60_000;
const SERVER_NOW = Date.parse("2026-06-01T12:00:00Z");

function statusAt(serverNow: number, announcement: Record<string, unknown> | null) {
  return { server_now: new Date(serverNow).toISOString(), announcement };
}

/** A window `startIn` after the service's now, lasting an hour, as revision `revision`. */
function scheduled(startIn: number, revision = 1, serverNow = SERVER_NOW) {
  return statusAt(serverNow, {
    revision,
    starts_at: new Date(serverNow + startIn).toISOString(),
    expires_at: new Date(serverNow + startIn + 60 * MINUTE).toISOString(),
  });
}

async function advance(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

const warning = () => screen.queryByRole("complementary", { name: "Scheduled maintenance" });
let visibility: "visible" | "hidden";

beforeEach(() => {
  // The device clock is three hours off the service's; only elapsed time may count.
  vi.useFakeTimers({
    now: SERVER_NOW - 3 * 60 * MINUTE,
    toFake: ["setTimeout", "clearTimeout", "setInterval", "clearInterval", "Date", "performance"],
  });
  vi.spyOn(Math, "random").mockReturnValue(0);
  sessionStorage.clear();
  request.mockReset();
  visibility = "visible";
  vi.spyOn(document, "visibilityState", "get").mockImplementation(() => visibility);
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("MaintenanceWarning display", () => {
  it("counts down by the service's clock and asks the status the public way", async () => {
    request.mockResolvedValueOnce(scheduled(10 * MINUTE)).mockImplementation(() => new Promise(() => undefined));
    render(<MaintenanceWarning />);
    await advance(0);
    expect(warning()).toHaveClass("maintenance-warning");
    expect(screen.getByRole("status")).toHaveTextContent(
      "Scheduled maintenance begins in 10 minutes. Please save your work and close VELMORA.",
    );
    expect(screen.getByText(/^Scheduled start: .+\.$/)).toBeInTheDocument();
    expect(request).toHaveBeenCalledWith(
      "/maintenance",
      expect.objectContaining({ authenticated: false, credentials: "omit", cache: "no-store", signal: expect.any(AbortSignal) }),
    );
    await advance(MINUTE + 1000);
    expect(screen.getByRole("status")).toHaveTextContent("begins in 9 minutes.");
  });

  it("shows nothing without an announcement, or once the warning period has ended", async () => {
    request.mockResolvedValueOnce(statusAt(SERVER_NOW, null));
    const { unmount } = render(<MaintenanceWarning />);
    await advance(0);
    expect(warning()).toBeNull();
    unmount();

    request.mockResolvedValueOnce(scheduled(-60 * MINUTE + 30_000));
    render(<MaintenanceWarning />);
    await advance(0);
    expect(screen.getByRole("status")).toHaveTextContent(
      "Scheduled maintenance is due now. Please save your work and close VELMORA.",
    );
    await advance(31_000);
    expect(warning()).toBeNull();
  });

  it("words the schedule as uncertain two minutes after the last good answer, even without a failed poll", async () => {
    request.mockResolvedValueOnce(scheduled(30 * MINUTE)).mockImplementation(() => new Promise(() => undefined));
    render(<MaintenanceWarning />);
    await advance(0);
    expect(screen.getByRole("status")).toHaveTextContent("begins in 30 minutes");
    await advance(2 * MINUTE + 1000);
    expect(screen.getByRole("status")).toHaveTextContent(
      "Scheduled maintenance was announced. Please save your work and close VELMORA.",
    );
    expect(screen.getByText("Unable to confirm the current schedule. Reconnecting automatically.")).toBeInTheDocument();
  });

  it("keeps the last good schedule, worded as uncertain, after a failed or invalid answer", async () => {
    request
      .mockResolvedValueOnce(scheduled(30 * MINUTE, 4))
      .mockResolvedValueOnce({ server_now: new Date(SERVER_NOW).toISOString() });
    render(<MaintenanceWarning />);
    await advance(0);
    await advance(MINUTE);
    expect(request).toHaveBeenCalledTimes(2);
    expect(screen.getByRole("status")).toHaveTextContent("Scheduled maintenance was announced.");
    request.mockResolvedValueOnce(scheduled(20 * MINUTE, 4));
    await advance(2 * MINUTE);
    expect(screen.getByRole("status")).toHaveTextContent("begins in 20 minutes");
  });

  it("hides a dismissed revision for the tab, and shows the next revision", async () => {
    request.mockResolvedValue(scheduled(30 * MINUTE, 3));
    const { unmount } = render(<MaintenanceWarning />);
    await advance(0);
    fireEvent.click(screen.getByRole("button", { name: "Dismiss maintenance warning" }));
    expect(warning()).toBeNull();
    expect(sessionStorage.getItem("velmora:maintenance:dismissed-revision")).toBe("3");
    unmount();

    render(<MaintenanceWarning />);
    await advance(0);
    expect(warning()).toBeNull();
    request.mockResolvedValue(scheduled(30 * MINUTE, 4));
    await advance(MINUTE);
    expect(warning()).not.toBeNull();
  });

  it("still dismisses when the tab's storage refuses to write", async () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    request.mockResolvedValue(scheduled(30 * MINUTE, 3));
    render(<MaintenanceWarning />);
    await advance(0);
    fireEvent.click(screen.getByRole("button", { name: "Dismiss maintenance warning" }));
    expect(warning()).toBeNull();
  });
});

describe("MaintenanceWarning polling", () => {
  it("backs off 60, 120, 240 and 300 s while polls fail, and returns to 60 s after a success", async () => {
    request.mockRejectedValue(new ApiError("offline", 0));
    render(<MaintenanceWarning />);
    await advance(0);
    const expectPollsAfter = async (ms: number, count: number) => {
      await advance(ms - 1);
      expect(request).toHaveBeenCalledTimes(count - 1);
      await advance(1);
      expect(request).toHaveBeenCalledTimes(count);
    };
    await expectPollsAfter(120_000, 2);
    await expectPollsAfter(240_000, 3);
    await expectPollsAfter(300_000, 4);
    request.mockResolvedValue(statusAt(SERVER_NOW, null));
    await expectPollsAfter(300_000, 5);
    await expectPollsAfter(60_000, 6);
  });

  it("polls at once when the page becomes visible, but never within 10 s of the last poll", async () => {
    request.mockResolvedValue(statusAt(SERVER_NOW, null));
    render(<MaintenanceWarning />);
    await advance(0);
    fireEvent(window, new Event("focus"));
    await advance(0);
    expect(request).toHaveBeenCalledTimes(1);
    await advance(10_000);
    fireEvent(window, new Event("online"));
    await advance(0);
    expect(request).toHaveBeenCalledTimes(2);
  });

  it("rests while the page is hidden and resumes when it is shown", async () => {
    request.mockResolvedValue(scheduled(30 * MINUTE));
    render(<MaintenanceWarning />);
    await advance(0);
    visibility = "hidden";
    fireEvent(document, new Event("visibilitychange"));
    await advance(0);
    expect(screen.getByRole("status")).toHaveTextContent("Scheduled maintenance was announced.");
    await advance(10 * MINUTE);
    expect(request).toHaveBeenCalledTimes(1);
    visibility = "visible";
    fireEvent(document, new Event("visibilitychange"));
    await advance(0);
    expect(request).toHaveBeenCalledTimes(2);
    expect(screen.getByRole("status")).toHaveTextContent("begins in 30 minutes");
  });

  it("gives up on an unanswered poll after 10 s and counts it as a failure", async () => {
    request.mockImplementation(
      (_path, options) =>
        new Promise((_resolve, reject) => options?.signal?.addEventListener("abort", () => reject(new ApiError("aborted", 0)))),
    );
    render(<MaintenanceWarning />);
    await advance(10_000);
    // One failure: the next poll comes 120 s after the timed-out one ended.
    await advance(119_999);
    expect(request).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(request).toHaveBeenCalledTimes(2);
  });

  it("aborts the running poll and stops every timer when unmounted", async () => {
    let signal: AbortSignal | undefined;
    request.mockImplementation((_path, options) => {
      signal = options?.signal ?? undefined;
      return new Promise(() => undefined);
    });
    const { unmount } = render(<MaintenanceWarning />);
    await advance(0);
    unmount();
    expect(signal?.aborted).toBe(true);
    expect(vi.getTimerCount()).toBe(0);
  });
});
