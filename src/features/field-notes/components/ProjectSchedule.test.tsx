import { act, configure, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { UndoProvider } from "@/components/UndoProvider";
import { json } from "@/test/fakeApi";
import { FieldNotesPage } from "../FieldNotesPage";
import { installProjectsService, type WriteHandler } from "./testProjectsService";

vi.mock("@/lib/desktop/httpTransport", () => ({
  desktopFetch: (url: string, init: RequestInit) => window.fetch(url, init),
}));

configure({ asyncUtilTimeout: 5000 });

function renderDeck(writes: Record<string, WriteHandler> = {}) {
  const service = installProjectsService(writes);
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={queryClient}>
      <UndoProvider>
        <MemoryRouter initialEntries={["/app/projects?projectId=10"]}>
          <Routes>
            <Route path="/app/projects" element={<FieldNotesPage />} />
          </Routes>
        </MemoryRouter>
      </UndoProvider>
    </QueryClientProvider>,
  );
  return { service, queryClient };
}

async function openSchedule() {
  const user = userEvent.setup();
  await screen.findByRole("heading", { name: "Deck" });
  await user.click(screen.getByRole("button", { name: "Schedule" }));
  return { user, panel: screen.getByRole("region", { name: "Schedule" }) };
}

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe("project schedule", () => {
  it.each([
    [[], "Schedule generated."],
    [["\"Paint\" has no estimated hours.", "Predecessor loop."], "\"Paint\" has no estimated hours. Predecessor loop."],
  ])("generates from the stored start date and shows the warnings %j", async (warnings, text) => {
    const { service } = renderDeck({ "POST /field-notes/projects/10/schedule": () => json(200, { warnings }) });
    const { user, panel } = await openSchedule();
    await user.click(within(panel).getByRole("button", { name: "Generate Schedule" }));
    expect(await screen.findByRole("status")).toHaveTextContent(text);
    expect(service.writes()).toEqual([{ method: "POST", path: "/field-notes/projects/10/schedule", body: undefined }]);
  });

  it("shows a failed generation", async () => {
    renderDeck({ "POST /field-notes/projects/10/schedule": () => json(422, { detail: "Set and save the project start date first." }) });
    const { user, panel } = await openSchedule();
    await user.click(within(panel).getByRole("button", { name: "Generate Schedule" }));
    expect(await screen.findByRole("status")).toHaveTextContent("Set and save the project start date first.");
  });

  it("keeps the typed start date with the failure, and a refresh with the same stored date does not reset it", async () => {
    let answer = () => json(403, { detail: "Only an owner or administrator can change projects." });
    const { service, queryClient } = renderDeck({ "PATCH /field-notes/projects/10": () => answer() });
    const { user, panel } = await openSchedule();
    const field = within(panel).getByLabelText("Project Start");
    const save = within(panel).getByRole("button", { name: "Save Start Date" });
    expect(field).toHaveValue("2026-03-01");
    expect(save).toBeDisabled();
    await user.clear(field);
    await user.type(field, "2026-04-06");
    await user.click(save);
    expect(await within(panel).findByRole("alert")).toHaveTextContent("Only an owner or administrator can change projects.");
    expect(field).toHaveValue("2026-04-06");
    await act(() => queryClient.invalidateQueries());
    expect(field).toHaveValue("2026-04-06");

    answer = () => json(200, {});
    await user.clear(field);
    await user.click(save);
    await waitFor(() => expect(service.writes().at(-1)?.body).toEqual({ start_date: null }));
  });

  it("unlocks a pinned task once for two quick clicks, with the expected manual dates", async () => {
    let release: (response: Response) => void = () => undefined;
    const { service } = renderDeck({
      "PATCH /field-notes/tasks/100/unlock": () => new Promise<Response>((resolve) => (release = resolve)) as unknown as Response,
    });
    const user = userEvent.setup();
    const lock = await screen.findByRole("button", { name: "Unlock project task Frame" });
    expect(lock).toHaveAttribute("title", "Unlock task for the next schedule regeneration");
    await user.click(lock);
    const busy = await screen.findByRole("button", { name: "Unlocking project task Frame" });
    expect(busy).toBeDisabled();
    busy.removeAttribute("disabled");
    await user.click(busy);
    await act(async () => release(json(409, { detail: "This task’s manual dates changed since you loaded it. Refresh and try again." })));
    expect(await screen.findByRole("status")).toHaveTextContent("This task’s manual dates changed since you loaded it.");
    expect(service.writes()).toEqual([
      { method: "PATCH", path: "/field-notes/tasks/100/unlock", body: { expected_manual_start: "2026-03-02", expected_manual_finish: null } },
    ]);
  });
});
