import { createElement, type ReactNode } from "react";
import { act, renderHook } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import {
  DEFAULT_NAVIGATION_PREFERENCES,
  useNavigationPreferences,
  type NavigationPreferences,
  type NavItemId,
} from "@/lib/navigation/navigationPreferences";
import { json } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { useResourceWrite, type WriteOutcome } from "@/records/resourceWrite";
import { navigationWrites } from "./navigationWrites";
import { showNavigationChange, type NavigationSaveOutcome } from "./saveNavigation";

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
  await act(async () => {
    answers.shift()!(ok);
    await settled();
  });
}

/** The editor's save as a write: what it answers, and whether it is busy or failed meanwhile. */
function editorSave(client = new QueryClient()) {
  const wrapper = ({ children }: { children: ReactNode }) => createElement(QueryClientProvider, { client }, children);
  const { result } = renderHook(() => useResourceWrite(navigationWrites.save), { wrapper });
  let outcome: Promise<WriteOutcome<NavigationSaveOutcome>> = Promise.resolve({ ok: false, error: "" });
  const save = (preferences: NavigationPreferences) => {
    act(() => {
      outcome = result.current.run(showNavigationChange(preferences, client));
    });
    return outcome;
  };
  const status = () => ({ saving: result.current.isPending, failed: result.current.error !== null });
  return { client, save, status };
}

/** What a save came to: the newest accepted, superseded, or refused. */
const ending = async (outcome: Promise<WriteOutcome<NavigationSaveOutcome>>) => {
  const answer = await outcome;
  return answer.ok ? answer.value : "failed";
};

describe("saving the navigation", () => {
  it("shows a change at once, then the service's answer", async () => {
    const { client, save, status } = editorSave();
    const saved = save(hiding("leads", "chat"));
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "pending-save", hiddenIds: ["leads", "chat"] });
    expect(status().saving).toBe(true);
    await answerNext(true);
    expect(await ending(saved)).toBe("saved");
    expect(useNavigationPreferences.getState()).toMatchObject({
      source: "backend",
      loadedFromBackend: true,
      hiddenIds: ["leads", "chat"],
    });
    expect(client.getQueryData(["navigation-preferences"])).toMatchObject({ hasSavedPreferences: true });
    expect(status()).toEqual({ saving: false, failed: false });
  });

  it("rolls a refused save back to the confirmed state and reports it", async () => {
    const { client, save, status } = editorSave();
    const invalidate = vi.spyOn(client, "invalidateQueries");
    const saved = save(hiding("leads", "chat"));
    await answerNext(false);
    expect(await ending(saved)).toBe("failed");
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "backend", hiddenIds: ["leads"] });
    expect(status()).toEqual({ saving: false, failed: true });
    expect(invalidate).toHaveBeenCalledWith({ queryKey: ["navigation-preferences"] });
  });

  it("sends overlapping saves one after another and keeps the newest change when an earlier one is refused", async () => {
    const { save, status } = editorSave();
    const first = save(hiding("leads", "chat"));
    const second = save(hiding("leads", "chat", "forms"));
    // One request at a time: the second waits for the first answer.
    await vi.waitFor(() => expect(answers).toHaveLength(1));
    await settled();
    expect(answers).toHaveLength(1);
    await answerNext(false);
    // The newer change is still pending: nothing is rolled back under it.
    expect(shown()).toEqual(["leads", "chat", "forms"]);
    expect(status()).toEqual({ saving: true, failed: false });
    await answerNext(true);
    expect([await ending(first), await ending(second)]).toEqual(["superseded", "saved"]);
    expect(shown()).toEqual(["leads", "chat", "forms"]);
    expect(stored?.hidden_ids).toEqual(["leads", "chat", "forms"]);
  });

  it("rolls a refused newest save back to the earlier save the service accepted", async () => {
    const { save, status } = editorSave();
    const first = save(hiding("leads", "chat"));
    const second = save(hiding("leads", "chat", "forms"));
    await answerNext(true);
    expect(shown()).toEqual(["leads", "chat", "forms"]);
    await answerNext(false);
    expect([await ending(first), await ending(second)]).toEqual(["superseded", "failed"]);
    expect(status()).toEqual({ saving: false, failed: true });
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "backend", hiddenIds: ["leads", "chat"] });
    expect(stored?.hidden_ids).toEqual(["leads", "chat"]);
  });

  it("puts a cached arrangement back as the cache after a refusal", async () => {
    useNavigationPreferences.getState().applyCachedPreferences(hiding("calendar"));
    const saved = editorSave().save(hiding("calendar", "chat"));
    await answerNext(false);
    expect(await ending(saved)).toBe("failed");
    expect(useNavigationPreferences.getState()).toMatchObject({ source: "cache", hiddenIds: ["calendar"] });
  });
});
