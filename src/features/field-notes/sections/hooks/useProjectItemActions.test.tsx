import type { FormEvent, ReactNode } from "react";
import { act, renderHook } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";
import { UndoProvider } from "@/components/UndoProvider";
import { json, routeKey } from "@/test/fakeApi";
import { makeItem, makeProject } from "@/features/field-notes/lib/testRecords";
import { useProjectItemActions } from "./useProjectItemActions";

const project = makeProject({ id: 10, business_id: 2, calendar_sync_state: '{"destination":"google:primary"}' });
const linked = makeItem({
  id: 5,
  project_id: 10,
  project_name: "Project 10",
  category: "timeline",
  item_date: "2026-12-20",
  apple_event_id: "google:e5",
});

function serve(answers: Record<string, () => Response>) {
  const sent: Array<{ key: string; body: unknown }> = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
      const key = routeKey(input, init);
      sent.push({ key, body: init.body ? JSON.parse(String(init.body)) : undefined });
      return (answers[key] ?? (() => json(200, [])))();
    }),
  );
  return sent;
}

function renderActions() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <UndoProvider>{children}</UndoProvider>
    </QueryClientProvider>
  );
  return renderHook(
    () =>
      useProjectItemActions({
        viewProjects: [project],
        everyProject: [project],
        activeProjectId: 10,
      }),
    { wrapper },
  ).result;
}

describe("deleting a linked item", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("stores the clean-up entry first, then deletes", async () => {
    const sent = serve({
      "PATCH /field-notes/projects/10": () => json(200, project),
      "DELETE /field-notes/5": () => new Response(null, { status: 204 }),
    });
    const actions = renderActions();
    await act(() => actions.current.deleteItem(linked));
    const writes = sent.filter((request) => !request.key.startsWith("GET"));
    expect(writes.map((request) => request.key)).toEqual(["PATCH /field-notes/projects/10", "DELETE /field-notes/5"]);
    const state = JSON.parse((writes[0].body as { calendar_sync_state: string }).calendar_sync_state);
    expect(state["deleted_item:5"]).toMatchObject({ externalEventId: "google:e5", date: "2026-12-20" });
    expect(actions.current.statusLines.get(10)).toBeUndefined();
  });

  it("deletes nothing when the clean-up entry cannot be stored, and says why on the status line", async () => {
    const sent = serve({ "PATCH /field-notes/projects/10": () => json(503, { detail: "Service unavailable." }) });
    const actions = renderActions();
    await act(() => actions.current.deleteItem(linked));
    expect(sent.some((request) => request.key.startsWith("DELETE"))).toBe(false);
    expect(actions.current.statusLines.get(10)).toBeTruthy();
  });
});

describe("creating a task", () => {
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ["estimated", { estimated_hours: "1e9" }, "Estimated hours must be at most 10,000."],
    ["actual", { actual_hours: "10000.5" }, "Actual hours must be at most 10,000."],
  ])("refuses %s hours beyond what a task may hold, sending nothing", async (_field, hours, message) => {
    const sent = serve({ "POST /field-notes": () => json(201, makeItem({ id: 9 })) });
    const actions = renderActions();
    act(() => actions.current.create.open(10, "project_tasks"));
    act(() => actions.current.create.change({ ...actions.current.create.draft!, title: "Frame", ...hours }));
    await act(() => actions.current.create.submit({ preventDefault() {} } as FormEvent));
    expect(actions.current.create.error).toBe(message);
    expect(sent.some((request) => request.key === "POST /field-notes")).toBe(false);
    expect(actions.current.create.draft).toMatchObject(hours);
  });
});
