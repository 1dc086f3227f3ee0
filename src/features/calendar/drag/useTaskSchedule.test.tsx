import type { ReactNode } from "react";
import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { installFakeService, json } from "@/test/fakeService";
import { makeTask } from "../testing/calendarFixtures";
import { FINISH_BEFORE_START_MESSAGE, useTaskSchedule } from "./useTaskSchedule";

const STALE = "This task’s manual dates changed since you loaded it. Refresh and try again.";
const DOWNSTREAM = 'Confirm the downstream shift: moving "Framing" also moves 1 dependent task ("Drywall").';

function renderSchedule(routes: Parameters<typeof installFakeService>[0], listedLocked = false) {
  const service = installFakeService(routes);
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const invalidations = vi.spyOn(client, "invalidateQueries");
  const setSaveError = vi.fn();
  const endTaskDrag = vi.fn();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  const hook = renderHook(() => useTaskSchedule({ isListedLocked: () => listedLocked, setSaveError, endTaskDrag }), { wrapper });
  const scheduleBodies = () =>
    service.requests.filter((request) => request.key === "PATCH /field-notes/tasks/100/schedule").map((request) => request.body);
  return { ...hook, service, invalidations, setSaveError, endTaskDrag, scheduleBodies };
}

afterEach(() => vi.unstubAllGlobals());

describe("task schedule changes", () => {
  const task = makeTask({ id: 100, title: "Framing", scheduled_start: "2026-03-09" });

  it("asks before dependants shift, then repeats the move confirmed", async () => {
    let answers = [json(409, { detail: DOWNSTREAM }), json(200, {})];
    const view = renderSchedule({ "PATCH /field-notes/tasks/100/schedule": () => answers.shift()! });
    await act(async () => view.result.current.changeSchedule({ task, day: "2026-03-11", mode: "move" }));
    await waitFor(() => expect(view.result.current.pendingShift).toEqual({ task, day: "2026-03-11", mode: "move" }));
    expect(view.setSaveError).toHaveBeenLastCalledWith(null);
    expect(view.invalidations).not.toHaveBeenCalled();
    await act(async () => view.result.current.confirmShift());
    expect(view.scheduleBodies()).toEqual([
      { scheduled_start: "2026-03-11", confirm_downstream_shift: false },
      { scheduled_start: "2026-03-11", confirm_downstream_shift: true },
    ]);
    expect(view.result.current.pendingShift).toBeNull();
    expect(view.invalidations).toHaveBeenCalled();
    expect(view.result.current.scheduling.size).toBe(0);
    answers = [];
  });

  it.each([
    [
      "a refusal becomes the save error",
      json(422, { detail: "Generate the project schedule before moving this task." }),
      "move",
      "Generate the project schedule before moving this task.",
    ],
    [
      "a confirmation asked again after confirming is shown as an error",
      json(409, { detail: DOWNSTREAM }),
      "confirmed",
      DOWNSTREAM,
    ],
    ["a failed resize", json(500, { detail: "Schedule service unavailable." }), "resize", "Schedule service unavailable."],
  ])("%s and the range is refreshed", async (_name, answer, mode, text) => {
    const view = renderSchedule({ "PATCH /field-notes/tasks/100/schedule": () => answer.clone() });
    await act(async () => {
      if (mode === "confirmed") {
        view.result.current.changeSchedule({ task, day: "2026-03-11", mode: "move" });
      } else {
        view.result.current.changeSchedule({ task, day: "2026-03-11", mode: mode as "move" | "resize" });
      }
    });
    if (mode === "confirmed") {
      await waitFor(() => expect(view.result.current.pendingShift).not.toBeNull());
      await act(async () => view.result.current.confirmShift());
    }
    await waitFor(() => expect(view.setSaveError).toHaveBeenLastCalledWith(text));
    expect(view.invalidations).toHaveBeenCalled();
    expect(view.endTaskDrag).toHaveBeenCalled();
  });

  it("refuses a finish before the start without asking the service", async () => {
    const view = renderSchedule({});
    await act(async () => view.result.current.changeSchedule({ task, day: "2026-03-06", mode: "resize" }));
    await waitFor(() => expect(view.setSaveError).toHaveBeenLastCalledWith(FINISH_BEFORE_START_MESSAGE));
    expect(view.scheduleBodies()).toEqual([]);
    expect(view.invalidations).toHaveBeenCalled();
  });

  it("sends nothing for a blocked task but refreshes and ends the drag", async () => {
    const view = renderSchedule({}, true);
    await act(async () => view.result.current.changeSchedule({ task, day: "2026-03-11", mode: "move" }));
    await waitFor(() => expect(view.invalidations).toHaveBeenCalled());
    expect(view.scheduleBodies()).toEqual([]);
    expect(view.endTaskDrag).toHaveBeenCalled();
  });

  it("refuses a second release of the same task while the first runs", async () => {
    let release: () => void = () => undefined;
    const view = renderSchedule({
      "PATCH /field-notes/tasks/100/schedule": () =>
        new Promise<Response>((resolve) => (release = () => resolve(json(200, {})))) as never,
    });
    act(() => {
      view.result.current.changeSchedule({ task, day: "2026-03-11", mode: "move" });
      view.result.current.changeSchedule({ task, day: "2026-03-12", mode: "move" });
    });
    await waitFor(() => expect(view.scheduleBodies()).toHaveLength(1));
    expect(view.result.current.isBlocked(task)).toBe(true);
    await act(async () => release());
    await waitFor(() => expect(view.result.current.scheduling.size).toBe(0));
    expect(view.scheduleBodies()).toEqual([{ scheduled_start: "2026-03-11", confirm_downstream_shift: false }]);
  });
});

describe("task unlock", () => {
  const locked = makeTask({ id: 100, manual_start: "2026-03-09", manual_finish: null });

  it("sends the manual dates it shows, once however often it is clicked", async () => {
    const view = renderSchedule({ "PATCH /field-notes/tasks/100/unlock": () => json(200, {}) });
    act(() => {
      view.result.current.unlock(locked);
      view.result.current.unlock(locked);
    });
    await waitFor(() => expect(view.result.current.unlocking.size).toBe(0));
    const unlocks = view.service.requests.filter((request) => request.key === "PATCH /field-notes/tasks/100/unlock");
    expect(unlocks.map((request) => request.body)).toEqual([
      { expected_manual_start: "2026-03-09", expected_manual_finish: null },
    ]);
    expect(view.invalidations).toHaveBeenCalled();
  });

  it("shows the refusal and ignores a task that is not locked", async () => {
    const view = renderSchedule({ "PATCH /field-notes/tasks/100/unlock": () => json(409, { detail: STALE }) });
    await act(async () => view.result.current.unlock(locked));
    await waitFor(() => expect(view.setSaveError).toHaveBeenLastCalledWith(STALE));
    act(() => view.result.current.unlock(makeTask({ id: 100 })));
    expect(view.service.requests.filter((request) => request.key.endsWith("/unlock"))).toHaveLength(1);
  });
});
