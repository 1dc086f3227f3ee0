import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { useAuthStore } from "@/lib/tokenStore";
import { json } from "@/test/fakeApi";
import { Where } from "@/test/Where";
import type { DashboardWidgetId } from "../lib/dashboardWidgets";
import { useWidgetContent } from "./useWidgetContent";

type Answer = (url: URL) => Response;

let answers: Record<string, Answer>;
let requested: string[];
const originalStore = useAuthStore.getState();

const AGENDA = {
  projects: [{ id: 5, name: "Deck", status: "in_progress" }],
  project_tasks: [],
  subcontractor_schedules: [{ id: 1, subcontractor_name: "Ace Electric", project_name: "Deck" }],
  calendar_events: [{ id: 3, title: "Walkthrough", start_time: "09:00", project_name: "Deck", is_completed: false }],
  upcoming_maintenance: [{ service_item: "Oil change", is_due: true }],
};

const INTELLIGENCE = {
  business_health: { metrics: [{ label: "Active Projects", value: "4" }], items: [] },
  upcoming_risks: {
    metrics: [],
    items: [
      {
        id: 1,
        title: "Schedule slip",
        subtitle: "Deck",
        value: null,
        business_name: "North",
        tone: "danger",
        url: "javascript:alert(1)",
      },
    ],
  },
};

beforeEach(() => {
  useAuthStore.setState({ ...originalStore, token: "session" });
  requested = [];
  answers = {
    "/businesses": () => json(200, { businesses: [], primary_business_id: null, active_business_id: null }),
    "/field-notes/projects": () => json(200, []),
    "/field-notes": () => json(200, []),
    "/intelligence": () => json(200, INTELLIGENCE),
    "/calendar/agenda": () => json(200, AGENDA),
    "/calendar/equipment-reservations": () => json(200, [{ equipment_id: 2, end_date: "2099-01-01" }]),
    "/command-center/items": () => json(200, []),
  };
  vi.spyOn(window, "fetch").mockImplementation(async (input) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    requested.push(`${path}${url.search}`);
    return answers[path]?.(url) ?? json(404, { detail: "Not found" });
  });
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  useAuthStore.setState(originalStore);
});

function Widgets({ ids }: { ids: DashboardWidgetId[] }) {
  const content = useWidgetContent(ids);
  return (
    <>
      {ids.map((id) => (
        <section key={id} aria-label={id}>
          {content(id)}
        </section>
      ))}
    </>
  );
}

function renderWidgets(ids: DashboardWidgetId[]) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={["/app"]}>
        <Routes>
          <Route path="/app" element={<Widgets ids={ids} />} />
          <Route path="*" element={<Where />} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

const paths = () => requested.map((entry) => entry.split("?")[0]);

describe("summary widgets", () => {
  it("fetch only the reads their visible widgets need", async () => {
    renderWidgets(["calendar-today"]);
    expect(await screen.findByRole("button", { name: /Walkthrough/ })).toHaveTextContent("09:00 · Deck");
    expect(new Set(paths())).toEqual(new Set(["/businesses", "/field-notes/projects", "/calendar/agenda"]));
  });

  it("show the agenda failure in the projects list only, and keep the other figures", async () => {
    answers["/calendar/agenda"] = () => json(500, { detail: "Down" });
    renderWidgets(["project-summary", "calendar-today", "equipment-summary"]);
    expect(await screen.findByRole("alert")).toHaveTextContent("Scheduled project work could not load.");
    const projects = within(screen.getByRole("region", { name: "project-summary" }));
    await waitFor(() => expect(projects.getAllByRole("definition")[0]).toHaveTextContent("4"));
    expect(within(screen.getByRole("region", { name: "calendar-today" })).getByText("No calendar items today.")).toBeVisible();
    const equipment = within(screen.getByRole("region", { name: "equipment-summary" }));
    await waitFor(() =>
      expect(equipment.getAllByRole("definition").map((tile) => tile.textContent)).toEqual(["1", "0", "0", "0"]),
    );
  });

  it("open a risk with an address from outside on the intelligence page", async () => {
    renderWidgets(["upcoming-risks"]);
    await userEvent.click(await screen.findByRole("button", { name: /Schedule slip/ }));
    expect(screen.getByTestId("where")).toHaveTextContent("/app/intelligence");
  });

  it("ask for the agenda again when the primary business's zone gives another date", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    // 05:00 in Denver, 01:00 the next day in Auckland.
    vi.setSystemTime(new Date("2026-12-13T12:00:00Z"));
    answers["/businesses"] = () =>
      json(200, { businesses: [{ id: 1, timezone: "Pacific/Auckland" }], primary_business_id: 1, active_business_id: 1 });
    answers["/calendar/equipment-reservations"] = (url) =>
      json(200, [{ equipment_id: 2, end_date: url.searchParams.get("start") === "2026-12-14" ? "2026-12-14" : "2026-12-01" }]);
    renderWidgets(["equipment-summary"]);
    const equipment = within(screen.getByRole("region", { name: "equipment-summary" }));
    await waitFor(() => expect(equipment.getAllByRole("definition")[1]).toHaveTextContent("1"));
    expect(requested).toContain("/calendar/agenda?day=2026-12-14");
    expect(requested).toContain("/calendar/equipment-reservations?start=2026-12-14");
  });
});
