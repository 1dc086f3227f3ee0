import { QueryClient } from "@tanstack/react-query";
import { DEFAULT_NAVIGATION_PREFERENCES, useNavigationPreferences, type NavItemId } from "@/lib/navigation/navigationPreferences";
import { json } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { saveNavigation, useNavigationSaveStatus } from "./saveNavigation";

// Each PUT waits for the test to answer it; the stand-in keeps what it accepted.
let answers: Array<(ok: boolean) => void>;
let stored: { order: string[]; hidden_ids: string[] } | null;

const hiding = (...hiddenIds: NavItemId[]) => ({ order: [...DEFAULT_NAVIGATION_PREFERENCES.order], hiddenIds });
const shown = () => useNavigationPreferences.getState().hiddenIds;
const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  answers = [];
  stored = null;
  useAuthStore.setState({ token: "token-dana" });
  useNavigationPreferences.getState().applyBackendPreferences(hiding("leads"));
  useNavigationSaveStatus.setState({ saving: false, failed: false });
  vi.spyOn(console, "info").mockImplementation(() => undefined);
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
  vi.stubGlobal(
    "fetch",
    vi.fn(
      (_url: string, init: RequestInit) =>
        new Promise<Response>((resolve) => {
          answers.push((ok) => {
            const body = JSON.parse(String(init.body));
            if (ok) stored = body;
            resolve(ok ? json(200, body) : json(500, { detail: "Navigation store is down." }));
          });
        }),
    ),
  );
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

async function answerNext(ok: boolean) {
  await vi.waitFor(() => expect(answers.length).toBeGreaterThan(0));
  answers.shift()!(ok);
  await settled();
}

describe("saveNavigation", () => {
  it("shows a change at once, then the service's answer", async () => {
    const client = new QueryClient();
    const saved = saveNavigation(hiding("leads", "chat"), client);
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "pending-save", hiddenIds: ["leads", "chat"] });
    expect(useNavigationSaveStatus.getState().saving).toBe(true);
    await answerNext(true);
    expect(await saved).toBe("saved");
    expect(useNavigationPreferences.getState()).toMatchObject({
      source: "backend",
      loadedFromBackend: true,
      hiddenIds: ["leads", "chat"],
    });
    expect(client.getQueryData(["navigation-preferences"])).toMatchObject({ hasSavedPreferences: true });
    expect(useNavigationSaveStatus.getState()).toEqual({ saving: false, failed: false });
  });

  it("rolls a refused save back to the confirmed state and reports it", async () => {
    const client = new QueryClient();
    const invalidate = vi.spyOn(client, "invalidateQueries");
    const saved = saveNavigation(hiding("leads", "chat"), client);
    await answerNext(false);
    expect(await saved).toBe("failed");
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "backend", hiddenIds: ["leads"] });
    expect(useNavigationSaveStatus.getState()).toEqual({ saving: false, failed: true });
    expect(invalidate).toHaveBeenCalledWith({ queryKey: ["navigation-preferences"] });
  });

  it("sends overlapping saves one after another and keeps the newest change when an earlier one is refused", async () => {
    const client = new QueryClient();
    const first = saveNavigation(hiding("leads", "chat"), client);
    const second = saveNavigation(hiding("leads", "chat", "forms"), client);
    // One request at a time: the second waits for the first answer.
    await vi.waitFor(() => expect(answers).toHaveLength(1));
    await settled();
    expect(answers).toHaveLength(1);
    await answerNext(false);
    // The newer change is still pending: nothing is rolled back under it.
    expect(shown()).toEqual(["leads", "chat", "forms"]);
    expect(useNavigationSaveStatus.getState().failed).toBe(false);
    await answerNext(true);
    expect([await first, await second]).toEqual(["superseded", "saved"]);
    expect(shown()).toEqual(["leads", "chat", "forms"]);
    expect(stored?.hidden_ids).toEqual(["leads", "chat", "forms"]);
  });

  it("rolls a refused newest save back to the earlier save the service accepted", async () => {
    const client = new QueryClient();
    const first = saveNavigation(hiding("leads", "chat"), client);
    const second = saveNavigation(hiding("leads", "chat", "forms"), client);
    await answerNext(true);
    expect(shown()).toEqual(["leads", "chat", "forms"]);
    await answerNext(false);
    expect([await first, await second]).toEqual(["superseded", "failed"]);
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "backend", hiddenIds: ["leads", "chat"] });
    expect(stored?.hidden_ids).toEqual(["leads", "chat"]);
  });

  it("puts a cached arrangement back as the cache after a refusal", async () => {
    useNavigationPreferences.getState().applyCachedPreferences(hiding("calendar"));
    const saved = saveNavigation(hiding("calendar", "chat"), new QueryClient());
    await answerNext(false);
    expect(await saved).toBe("failed");
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "cache", hiddenIds: ["calendar"] });
  });
});
