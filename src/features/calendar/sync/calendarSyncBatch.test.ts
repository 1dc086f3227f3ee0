// @vitest-environment node
import { CalendarSyncBatch, type SyncRunSummary, type SyncStateMap } from "./calendarSyncBatch";
import type { ExternalDeleteResult } from "./externalEventTypes";

type Fault = "persist-new" | "after-persist" | "rollback" | "persist-previous" | "delete" | "delete-refused" | "persist-cleanup";

/**
 * A recorder standing in for the service and the external calendar: it keeps
 * every stored state map and every external delete in one log, and fails the
 * steps it is told to.
 */
function recorder(previous: SyncStateMap, faults: Fault[] = []) {
  const log: Array<{ step: "persist"; state: SyncStateMap } | { step: "delete"; id: string; linkedByStored: boolean }> = [];
  let stored = previous;
  let persists = 0;
  // A cleanup entry names an event still to remove; it is not a link.
  const linked = (state: SyncStateMap, id: string) =>
    Object.entries(state).some(([key, entry]) => entry.externalEventId === id && batch.cleanupKeys.get(id) !== key);
  const batch = new CalendarSyncBatch(
    previous,
    (id) => ({ title: `Removed item ${id}`, externalEventId: id }),
    async (id): Promise<ExternalDeleteResult> => {
      log.push({ step: "delete", id, linkedByStored: linked(stored, id) });
      if (faults.includes("delete")) throw new Error("Google did not answer.");
      if (faults.includes("delete-refused")) return { deleted: false, missing: false };
      return { deleted: true, missing: false };
    },
    async (state) => {
      persists += 1;
      const isPrevious = state === previous;
      if (persists === 1 && faults.includes("persist-new")) throw new Error("stale state");
      if (isPrevious && faults.includes("persist-previous")) throw new Error("offline");
      if (persists > 1 && !isPrevious && faults.includes("persist-cleanup")) throw new Error("offline");
      stored = structuredClone(state);
      log.push({ step: "persist", state: stored });
    },
  );
  const deleted = () => log.flatMap((entry) => (entry.step === "delete" ? [entry.id] : []));
  const persisted = () => log.flatMap((entry) => (entry.step === "persist" ? [entry.state] : []));
  return { batch, log, deleted, persisted, stored: () => stored };
}

const PREVIOUS: SyncStateMap = {
  "task_workday:1:2026-12-14": { externalEventId: "ev-old-1", title: "Frame walls", signature: "aa" },
  "task_workday:2:2026-12-15": { externalEventId: "ev-old-2", title: "", signature: "bb" },
};

const create = (id: string) => async () => ({ externalEventId: id, destinationCalendarId: "cal", missing: false });
const summary = (successes: number, failures: string[] = []): SyncRunSummary => ({ successes, failures });

describe("a synchronization run", () => {
  it("stores the new state before any deletion and counts the deletions that happened", async () => {
    const { batch, log } = recorder(PREVIOUS);
    await batch.stageCreate({ externalEventId: null }, create("ev-new"));
    await batch.stageDelete("ev-old-1", true);
    const next = { "task_workday:1:2026-12-16": { externalEventId: "ev-new", title: "Frame walls" } };
    const result = await batch.finish({ next, summary: summary(2), discardOnFailure: false });
    expect(result).toEqual(summary(2));
    expect(log.map((entry) => entry.step)).toEqual(["persist", "delete", "persist"]);
    expect(log[0]).toEqual({
      step: "persist",
      state: { ...next, "task_workday:1:2026-12-14": PREVIOUS["task_workday:1:2026-12-14"] },
    });
    expect(log[2]).toEqual({ step: "persist", state: next });
  });

  it("reports a counted deletion that fails and keeps its cleanup entry with the error", async () => {
    const { batch, stored } = recorder(PREVIOUS, ["delete"]);
    await batch.stageDelete("ev-old-2", true);
    const result = await batch.finish({ next: {}, summary: summary(3), discardOnFailure: false });
    expect(result).toEqual(summary(2, ["Removed item ev-old-2: Google did not answer."]));
    expect(stored()).toEqual({
      "task_workday:2:2026-12-15": {
        ...PREVIOUS["task_workday:2:2026-12-15"],
        title: "Removed item ev-old-2",
        error: "Google did not answer.",
      },
    });
  });

  it("counts a refused deletion as a failure under the entry's title", async () => {
    const { batch } = recorder(PREVIOUS, ["delete-refused"]);
    await batch.stageDelete("ev-old-1");
    const result = await batch.finish({ next: {}, summary: summary(0), discardOnFailure: false });
    expect(result.failures).toEqual(["Frame walls: The linked calendar event could not be deleted."]);
  });

  it("keeps an event the new state still links", async () => {
    const { batch, deleted, persisted } = recorder(PREVIOUS);
    await batch.stageDelete("ev-old-1", true);
    const next = { "task_workday:1:2026-12-14": PREVIOUS["task_workday:1:2026-12-14"] };
    expect(await batch.finish({ next, summary: summary(1), discardOnFailure: false })).toEqual(summary(0));
    expect(deleted()).toEqual([]);
    expect(persisted()).toEqual([next]);
  });

  it("writes pending deletions under their previous key, or the generated key, when the new state lacks them", async () => {
    const { batch, persisted } = recorder(PREVIOUS, ["delete"]);
    await batch.stageDelete("ev-old-1");
    await batch.stageDelete("ev/unknown");
    await batch.finish({
      next: { "lead:9": { externalEventId: "ev-9", title: "Call" } },
      summary: summary(0),
      discardOnFailure: false,
    });
    expect(Object.keys(persisted()[0])).toEqual([
      "lead:9",
      "task_workday:1:2026-12-14",
      "deleted_item:calendar_cleanup:ev%2Funknown",
    ]);
    expect(persisted()[0]["deleted_item:calendar_cleanup:ev%2Funknown"]).toEqual({
      title: "Removed item ev/unknown",
      externalEventId: "ev/unknown",
    });
  });

  it("discards only the run's new events on failure, stores nothing when they are gone, and reports no success", async () => {
    const { batch, deleted, persisted } = recorder(PREVIOUS);
    await batch.stageCreate({ externalEventId: null }, create("ev-new"));
    await batch.stageCreate({ externalEventId: null }, create("ev-old-1"));
    await batch.stageCreate({ externalEventId: "ev-old-2" }, create("ev-old-2"));
    await batch.stageDelete("ev-old-2", true);
    const result = await batch.finish({ next: {}, summary: summary(3, ["Pour slab: refused"]), discardOnFailure: true });
    expect(result).toEqual(summary(0, ["Pour slab: refused"]));
    expect(deleted()).toEqual(["ev-new"]);
    expect(persisted()).toEqual([]);
  });

  it("records a staged event whose discard fails in the previous state", async () => {
    const { batch, persisted } = recorder(PREVIOUS, ["delete"]);
    await batch.stageCreate({ externalEventId: null }, create("ev-new"));
    const result = await batch.finish({ next: {}, summary: summary(1, ["x"]), discardOnFailure: true });
    expect(result).toEqual(summary(0, ["x", "Staged replacement cleanup needs retry."]));
    expect(persisted()).toEqual([
      { ...PREVIOUS, "deleted_item:calendar_cleanup:ev-new": { title: "Removed item ev-new", externalEventId: "ev-new" } },
    ]);
  });

  it("rolls back to the previous state and removes the new events when storing fails", async () => {
    const { batch, deleted, persisted } = recorder(PREVIOUS, ["persist-new"]);
    const rollback = vi.fn();
    await batch.stageCreate({ externalEventId: null }, create("ev-new"));
    await batch.stageDelete("ev-old-1", true);
    const result = await batch.finish({
      next: { a: { externalEventId: "ev-new" } },
      summary: summary(2),
      discardOnFailure: false,
      rollback,
    });
    expect(result).toEqual(summary(0, ["Calendar link persistence failed: Error: stale state"]));
    expect(rollback).toHaveBeenCalledOnce();
    expect(persisted()).toEqual([PREVIOUS]);
    expect(deleted()).toEqual(["ev-new"]);
  });

  it("keeps the new state and its pending deletions when the run had failures", async () => {
    const { batch, deleted, persisted } = recorder(PREVIOUS);
    await batch.stageDelete("ev-old-1", true);
    const result = await batch.finish({ next: {}, summary: summary(1, ["Roof: refused"]), discardOnFailure: false });
    expect(result).toEqual(summary(0, ["Roof: refused"]));
    expect(deleted()).toEqual([]);
    expect(persisted()).toEqual([{ "task_workday:1:2026-12-14": PREVIOUS["task_workday:1:2026-12-14"] }]);
  });

  it("stores once without deletions", async () => {
    const { batch, persisted } = recorder(PREVIOUS);
    await batch.finish({ next: PREVIOUS, summary: summary(0), discardOnFailure: false });
    expect(persisted()).toHaveLength(1);
  });

  it("keeps true once any request counted a deletion", async () => {
    const { batch } = recorder(PREVIOUS);
    await batch.stageDelete("ev-old-1", true);
    await batch.stageDelete("ev-old-1", false);
    expect(batch.deletions.get("ev-old-1")).toBe(true);
  });
});

describe("a fault at each step", () => {
  const allowed = (state: SyncStateMap, next: SyncStateMap) => {
    const base = Object.keys(state).every((key) => key in PREVIOUS || key.startsWith("deleted_item:")) ? PREVIOUS : next;
    return Object.entries(state).every(
      ([key, entry]) =>
        (key in base && entry.externalEventId === base[key].externalEventId) ||
        key.startsWith("deleted_item:calendar_cleanup:") ||
        (key in PREVIOUS && entry.externalEventId === PREVIOUS[key].externalEventId),
    );
  };

  it.each<[Fault[], string[]]>([
    [[], []],
    [["persist-new"], ["Calendar link persistence failed: Error: stale state"]],
    [["after-persist"], ["Calendar link persistence failed: Error: hook failed"]],
    [
      ["persist-new", "rollback"],
      [
        "Calendar link persistence failed: Error: stale state",
        "Replacement links could not be rolled back; replacements retained: Error: cannot roll back",
      ],
    ],
    [
      ["persist-new", "persist-previous"],
      [
        "Calendar link persistence failed: Error: stale state",
        "Replacement links could not be rolled back; replacements retained: Error: offline",
      ],
    ],
    [
      ["persist-new", "delete"],
      ["Calendar link persistence failed: Error: stale state", "Staged replacement cleanup needs retry."],
    ],
    [["delete"], ["Frame walls: Google did not answer."]],
    [["delete-refused"], ["Frame walls: The linked calendar event could not be deleted."]],
    [["persist-cleanup"], ["Calendar cleanup status needs retry: Error: offline"]],
  ])("%j leaves a stored state the run allows and deletes no linked event", async (faults, failures) => {
    const run = recorder(PREVIOUS, faults);
    await run.batch.stageCreate({ externalEventId: null }, create("ev-new"));
    await run.batch.stageDelete("ev-old-1", true);
    const next = {
      "task_workday:1:2026-12-16": { externalEventId: "ev-new", title: "Frame walls" },
      "task_workday:2:2026-12-15": PREVIOUS["task_workday:2:2026-12-15"],
    };
    const result = await run.batch.finish({
      next,
      summary: summary(1),
      discardOnFailure: false,
      afterPersist: faults.includes("after-persist") ? () => Promise.reject(new Error("hook failed")) : undefined,
      rollback: faults.includes("rollback") ? () => Promise.reject(new Error("cannot roll back")) : undefined,
    });
    expect(result.failures).toEqual(failures);
    for (const entry of run.log) if (entry.step === "delete") expect(entry.linkedByStored).toBe(false);
    for (const state of run.persisted()) expect(allowed(state, next)).toBe(true);
    // A new event is left unlinked only when its removal failed (then recorded for cleanup), or when the
    // caller's links could not be rolled back, which the summary says.
    const linksNew = Object.values(run.stored()).some((entry) => entry.externalEventId === "ev-new");
    const retained = failures.some((failure) => failure.includes("replacements retained"));
    if (!linksNew && !retained && !run.deleted().includes("ev-new")) throw new Error("a new event was left without a link");
    if (faults.includes("persist-new") && faults.includes("delete")) {
      expect(run.stored()["deleted_item:calendar_cleanup:ev-new"]).toMatchObject({ externalEventId: "ev-new" });
    }
  });
});
