import {
  HANDOFF_INTENT_KEY,
  HandoffAppUnavailableError,
  HandoffIncompleteError,
  runBrowserHandoff,
  type BrowserHandoffApi,
} from "./browserHandoff";

/** An api whose status reads follow a script; the last entry repeats. */
function scriptedApi(statuses: Array<string | Error>, { authorizeAnswers = ["authorized"] as string[] } = {}) {
  let read = 0;
  let authorized = 0;
  const api = {
    createIntent: vi.fn(async () => ({ intent_id: "intent-new", status: "created", expires_in: 120 })),
    readStatus: vi.fn(async () => {
      const next = statuses[Math.min(read, statuses.length - 1)];
      read += 1;
      if (next instanceof Error) throw next;
      return { status: next };
    }),
    authorize: vi.fn(async () => ({ status: authorizeAnswers[Math.min(authorized++, authorizeAnswers.length - 1)] })),
  } satisfies BrowserHandoffApi;
  return api;
}

function frames() {
  return [...document.querySelectorAll("iframe")].map((frame) => frame.getAttribute("src"));
}

async function settle(run: Promise<void>) {
  let outcome: unknown = "pending";
  run.then(
    () => (outcome = "resolved"),
    (error: unknown) => (outcome = error),
  );
  await vi.advanceTimersByTimeAsync(31_000);
  return outcome;
}

beforeEach(() => {
  vi.useFakeTimers();
  sessionStorage.clear();
  document.body.innerHTML = "";
});

afterEach(() => vi.useRealTimers());

it("opens the app, authorises once registered, and resolves on the exchange", async () => {
  const api = scriptedApi(["created", "native_registered", "authorized", "exchanged"]);
  let framesWhileRunning: Array<string | null> = [];
  api.readStatus.mockImplementationOnce(async () => {
    framesWhileRunning = frames();
    return { status: "created" };
  });
  expect(await settle(runBrowserHandoff(api))).toBe("resolved");
  expect(framesWhileRunning).toEqual(["velmora-app://authenticate?intent=intent-new"]);
  expect(frames()).toEqual([]);
  expect(api.authorize).toHaveBeenCalledTimes(1);
  expect(sessionStorage.getItem(HANDOFF_INTENT_KEY)).toBeNull();
});

it("repeats the authorisation only while it still answers native_registered", async () => {
  const api = scriptedApi(["native_registered", "native_registered", "authorized", "exchanged"], {
    authorizeAnswers: ["native_registered", "authorized"],
  });
  expect(await settle(runBrowserHandoff(api))).toBe("resolved");
  expect(api.authorize).toHaveBeenCalledTimes(2);
});

it("counts the app as not installed when the intent stays created for 8 s, and keeps the intent", async () => {
  const api = scriptedApi(["created"]);
  const run = runBrowserHandoff(api);
  const outcome = await settle(run);
  expect(outcome).toBeInstanceOf(HandoffAppUnavailableError);
  expect((outcome as Error).message).toBe("VELMORA is not installed or could not be opened.");
  expect(api.readStatus.mock.calls.length).toBeLessThanOrEqual(8_000 / 250 + 1);
  expect(sessionStorage.getItem(HANDOFF_INTENT_KEY)).toBe("intent-new");
  expect(frames()).toEqual([]);
});

it("gives up after 30 s of a registered but never exchanged intent", async () => {
  const api = scriptedApi(["native_registered", "authorized"]);
  const outcome = await settle(runBrowserHandoff(api));
  expect(outcome).toBeInstanceOf(HandoffIncompleteError);
  expect(sessionStorage.getItem(HANDOFF_INTENT_KEY)).toBe("intent-new");
});

it("forgets the intent when the service reports a failure status", async () => {
  const api = scriptedApi(["native_registered", "expired"]);
  expect(await settle(runBrowserHandoff(api))).toBeInstanceOf(HandoffIncompleteError);
  expect(sessionStorage.getItem(HANDOFF_INTENT_KEY)).toBeNull();
});

it("passes a failed call on and keeps the intent for the next run", async () => {
  const api = scriptedApi(["created", new Error("Unable to connect to VELMORA. Check your connection and try again.")]);
  const outcome = await settle(runBrowserHandoff(api));
  expect((outcome as Error).message).toBe("Unable to connect to VELMORA. Check your connection and try again.");
  expect(sessionStorage.getItem(HANDOFF_INTENT_KEY)).toBe("intent-new");
});

describe("resuming", () => {
  it("succeeds at once for a stored intent already exchanged, without opening the app", async () => {
    sessionStorage.setItem(HANDOFF_INTENT_KEY, "intent-old");
    const api = scriptedApi(["exchanged"]);
    const spy = vi.spyOn(document.body, "appendChild");
    expect(await settle(runBrowserHandoff(api))).toBe("resolved");
    expect(api.createIntent).not.toHaveBeenCalled();
    expect(spy).not.toHaveBeenCalled();
    expect(sessionStorage.getItem(HANDOFF_INTENT_KEY)).toBeNull();
  });

  it("continues a stored intent that is still pending", async () => {
    sessionStorage.setItem(HANDOFF_INTENT_KEY, "intent-old");
    const api = scriptedApi(["authorized", "exchanged"]);
    expect(await settle(runBrowserHandoff(api))).toBe("resolved");
    expect(api.createIntent).not.toHaveBeenCalled();
    expect(api.readStatus).toHaveBeenCalledWith("intent-old");
  });

  it.each([
    ["whose status read fails", new Error("gone")],
    ["whose status is a failure", "expired"],
  ])("forgets a stored intent %s and creates a new one", async (_label, first) => {
    sessionStorage.setItem(HANDOFF_INTENT_KEY, "intent-old");
    const api = scriptedApi([first, "native_registered", "exchanged"]);
    expect(await settle(runBrowserHandoff(api))).toBe("resolved");
    expect(api.createIntent).toHaveBeenCalledTimes(1);
    expect(api.readStatus).toHaveBeenLastCalledWith("intent-new");
  });
});
