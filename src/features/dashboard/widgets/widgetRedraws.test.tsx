// The grid draws once per arriving answer: a widget's figures are computed
// again only when one of the answers it shows changes.
import { render, screen, waitFor, within } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter } from "react-router";
import { useAuthStore } from "@/lib/tokenStore";
import { json } from "@/test/fakeApi";
import type { DashboardWidgetId } from "../lib/dashboardWidgets";
import * as figures from "../lib/summaryWidgets";
import * as followUps from "../lib/leadFollowUps";
import { useWidgetContent } from "./useWidgetContent";

vi.mock("../lib/summaryWidgets", async (original) => {
  const actual = await original<typeof import("../lib/summaryWidgets")>();
  return { ...actual, laborTiles: vi.fn(actual.laborTiles), commandCenterPriorities: vi.fn(actual.commandCenterPriorities) };
});
vi.mock("../lib/leadFollowUps", async (original) => {
  const actual = await original<typeof import("../lib/leadFollowUps")>();
  return { ...actual, followUpRows: vi.fn(actual.followUpRows) };
});

const IDS: DashboardWidgetId[] = [
  "project-summary",
  "estimate-snapshot",
  "command-center-priorities",
  "lead-follow-ups",
  "upcoming-risks",
];
const originalStore = useAuthStore.getState();
let focusTitle = "Call the inspector";

beforeEach(() => {
  useAuthStore.setState({ ...originalStore, token: "session" });
  const answers: Record<string, () => Response> = {
    "/businesses": () => json(200, { businesses: [], primary_business_id: null, active_business_id: null }),
    "/field-notes/projects": () => json(200, [{ id: 5, name: "Deck" }]),
    "/field-notes": () =>
      json(200, [{ id: 1, project_id: 5, category: "project_tasks", is_completed: false, estimated_hours: "6" }]),
    "/intelligence": () => json(200, {}),
    "/calendar/agenda": () => json(200, { projects: [], project_tasks: [] }),
    "/command-center/items": () => json(200, [{ id: 8, section: "today", title: focusTitle, due_on: null, description: "" }]),
    "/leads": () =>
      json(200, [
        {
          id: 3,
          customer_name: "Ruth",
          project_name: "",
          status: "active",
          archived_at: null,
          next_follow_up_date: "2000-01-03",
        },
      ]),
  };
  vi.spyOn(window, "fetch").mockImplementation(async (input) => {
    const path = new URL(String(input)).pathname.replace(/^\/api\/v1/, "");
    return answers[path]?.() ?? json(404, { detail: "Not found" });
  });
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.mocked(figures.laborTiles).mockClear();
  vi.mocked(figures.commandCenterPriorities).mockClear();
  vi.mocked(followUps.followUpRows).mockClear();
  useAuthStore.setState(originalStore);
  focusTitle = "Call the inspector";
});

function Widgets() {
  const content = useWidgetContent(IDS);
  return IDS.map((id) => (
    <section key={id} aria-label={id}>
      {content(id)}
    </section>
  ));
}

describe("widget redraws", () => {
  it("compute a widget's figures again only when an answer it shows changes", async () => {
    const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const page = (
      <QueryClientProvider client={queryClient}>
        <MemoryRouter initialEntries={["/app"]}>
          <Widgets />
        </MemoryRouter>
      </QueryClientProvider>
    );
    const { unmount } = render(page);
    const labor = within(screen.getByRole("region", { name: "estimate-snapshot" }));
    await waitFor(() => expect(labor.getAllByRole("definition")[2]).toHaveTextContent("Deck: 6 hrs"));
    expect(await screen.findByRole("button", { name: /Ruth/ })).toHaveTextContent("Overdue · 2000-01-03");
    expect(await screen.findByRole("button", { name: /Call the inspector/ })).toBeVisible();
    await waitFor(() => expect(queryClient.isFetching()).toBe(0));
    const laborCalls = vi.mocked(figures.laborTiles).mock.calls.length;
    const followUpCalls = vi.mocked(followUps.followUpRows).mock.calls.length;
    const priorityCalls = vi.mocked(figures.commandCenterPriorities).mock.calls.length;
    // Every answer has drawn, and the lists were not computed again for each of them.
    expect(followUpCalls).toBe(1);

    focusTitle = "Order the trusses";
    await queryClient.invalidateQueries();
    expect(await screen.findByRole("button", { name: /Order the trusses/ })).toBeVisible();
    await waitFor(() => expect(queryClient.isFetching()).toBe(0));
    // Only the command-center answer changed: the others came back equal and kept their figures.
    expect(vi.mocked(figures.commandCenterPriorities).mock.calls.length).toBeGreaterThan(priorityCalls);
    expect(vi.mocked(figures.laborTiles).mock.calls.length).toBe(laborCalls);
    expect(vi.mocked(followUps.followUpRows).mock.calls.length).toBe(followUpCalls);

    // A later visit draws the held answers again without working out their rows anew.
    unmount();
    render(page);
    expect(await screen.findByRole("button", { name: /Ruth/ })).toHaveTextContent("Overdue · 2000-01-03");
    await waitFor(() => expect(queryClient.isFetching()).toBe(0));
    expect(vi.mocked(followUps.followUpRows).mock.calls.length).toBe(followUpCalls);
  });
});
