import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { json } from "@/test/fakeApi";
import { Where } from "@/test/Where";
import { INTELLIGENCE_SECTION_KEYS, type IntelligenceSection } from "@/records/intelligence";
import { COLLAPSED_STORAGE_KEY } from "./lib/collapsedSections";
import { IntelligencePage } from "./IntelligencePage";

const TITLES: Record<string, string> = {
  business_health: "Business Health",
  project_intelligence: "Project Intelligence",
  equipment_intelligence: "Equipment Intelligence",
  subcontractor_intelligence: "Subcontractor Intelligence",
  estimate_intelligence: "Estimate Intelligence",
  upcoming_risks: "Upcoming Risks",
  timeline_highlights: "Timeline Highlights",
};

function summary() {
  const sections: Record<string, IntelligenceSection> = Object.fromEntries(
    INTELLIGENCE_SECTION_KEYS.map((key) => [
      key,
      { key, title: TITLES[key], summary: `${TITLES[key]} summary`, metrics: [], items: [] },
    ]),
  );
  sections.business_health.metrics = [
    { label: "Active Projects", value: "12", url: "/app/projects" },
    { label: "Open Task Hours", value: "40 h", url: "//evil.example/steal" },
  ];
  sections.project_intelligence.items = [
    { id: 1, title: "Deck", subtitle: "In progress", value: "12 h open", url: "/app/projects" },
    { id: 2, title: "Roof\nsecond line", url: "https://evil.example" },
    { id: 3, title: "<b>Porch</b>", value: "1 h open" },
  ];
  sections.upcoming_risks.empty_message = "No risks found.";
  return sections;
}

function renderPage({ summaryStatus = 200, searchStatus = 200 } = {}) {
  const requests: string[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    requests.push(path + url.search);
    if (path === "/intelligence")
      return summaryStatus === 200 ? json(200, summary()) : json(summaryStatus, { detail: "The facts are resting." });
    if (path === "/intelligence/search") {
      if (searchStatus !== 200) return json(searchStatus, { detail: "Search is resting." });
      const q = url.searchParams.get("q");
      const empty = { projects: [], equipment: [], subcontractors: [], templates: [], timeline: [] };
      if (q === "nothing") return json(200, empty);
      return json(200, {
        ...empty,
        projects: [{ type: "project", id: 1, title: "Kitchen Deck", subtitle: "100 Main St", url: "/app/projects" }],
        timeline: [{ type: "timeline_event", id: 9, title: "Kitchen note", url: "/\\evil.example" }],
      });
    }
    return json(404, { detail: "Not found." });
  });
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const view = render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter initialEntries={["/app/intelligence"]}>
        <Routes>
          <Route
            path="*"
            element={
              <>
                <IntelligencePage />
                <Where />
              </>
            }
          />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return { requests, view, searches: () => requests.filter((request) => request.startsWith("/intelligence/search")) };
}

const where = () => screen.getByTestId("where").textContent;

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe("intelligence page", () => {
  it("shows the seven sections in order, follows only paths of the interface, and renders titles as text", async () => {
    const user = userEvent.setup();
    renderPage();
    expect(screen.getByText("Loading intelligence...")).toBeInTheDocument();
    await screen.findByRole("region", { name: "Business Health" });
    const headings = screen.getAllByRole("button", { expanded: true }).map((button) => button.textContent);
    expect(headings).toEqual(INTELLIGENCE_SECTION_KEYS.map((key) => `${TITLES[key]}${TITLES[key]} summary`));

    await user.click(screen.getByText("Open Task Hours"));
    expect(where()).toBe("/app/intelligence");
    expect(screen.getByText("Open Task Hours").closest("button")).toBeNull();
    await user.click(screen.getByText("Roof\nsecond line", { normalizer: (text) => text }));
    expect(where()).toBe("/app/intelligence");
    expect(screen.getByText("<b>Porch</b>")).toBeInTheDocument();
    expect(document.querySelector("a[href]")).toBeNull();

    const risks = screen.getByRole("region", { name: "Upcoming Risks" });
    expect(within(risks).getByText("No risks found.")).toBeInTheDocument();
    expect(
      within(screen.getByRole("region", { name: "Equipment Intelligence" })).getByText("No facts available yet."),
    ).toBeInTheDocument();

    await user.click(screen.getByText("Active Projects"));
    expect(where()).toBe("/app/projects");
  });

  it("keeps collapsed sections in storage and reads them back on the next visit", async () => {
    const user = userEvent.setup();
    const first = renderPage();
    await user.click(await screen.findByRole("button", { name: /^Business Health/ }));
    await user.click(screen.getByRole("button", { name: /^Upcoming Risks/ }));
    expect(JSON.parse(localStorage.getItem(COLLAPSED_STORAGE_KEY)!)).toEqual(["business_health", "upcoming_risks"]);
    expect(screen.queryByText("Active Projects")).toBeNull();
    first.view.unmount();

    renderPage();
    expect(await screen.findByRole("button", { name: /^Business Health/ })).toHaveAttribute("aria-expanded", "false");
    expect(screen.getByRole("button", { name: /^Upcoming Risks/ })).toHaveAttribute("aria-expanded", "false");
    expect(screen.getByRole("button", { name: /^Project Intelligence/ })).toHaveAttribute("aria-expanded", "true");
  });

  it("copies every entry, collapsed sections too, or only the selected items", async () => {
    const user = userEvent.setup();
    const writeText = vi.spyOn(navigator.clipboard, "writeText").mockResolvedValue();
    renderPage();
    await user.click(await screen.findByRole("button", { name: /^Business Health/ }));

    await user.click(screen.getByRole("button", { name: "Copy" }));
    await user.click(screen.getByRole("button", { name: "Copy Checklist" }));
    expect(writeText).toHaveBeenLastCalledWith(
      [
        "☐ Business Health: Active Projects - 12",
        "☐ Business Health: Open Task Hours - 40 h",
        "☐ Project Intelligence: Deck - In progress - 12 h open",
        "☐ Project Intelligence: Roof\nsecond line",
        "☐ Project Intelligence: <b>Porch</b> - 1 h open",
      ].join("\n"),
    );

    await user.click(screen.getByRole("button", { name: "Selection Mode" }));
    await user.click(screen.getByRole("checkbox", { name: "Select Deck" }));
    await user.click(screen.getByRole("checkbox", { name: "Select <b>Porch</b>" }));
    await user.click(screen.getByRole("button", { name: "Copy" }));
    await user.click(screen.getByRole("button", { name: "Copy Selected" }));
    expect(writeText).toHaveBeenLastCalledWith(
      "Project Intelligence: Deck - In progress - 12 h open\nProject Intelligence: <b>Porch</b> - 1 h open",
    );
    await user.click(screen.getByRole("button", { name: "Copy" }));
    await user.click(screen.getByRole("button", { name: "Copy for AI" }));
    expect(writeText).toHaveBeenLastCalledWith(
      "Velmora Intelligence\n\n☐ Project Intelligence: Deck - In progress - 12 h open\n☐ Project Intelligence: <b>Porch</b> - 1 h open",
    );

    // Leaving selection mode forgets the selection: "Copy Selected" has nothing to copy.
    await user.click(screen.getByRole("button", { name: "Selection Mode" }));
    await user.click(screen.getByRole("button", { name: "Copy" }));
    expect(screen.getByRole("button", { name: "Copy Selected" })).toBeDisabled();
  });

  it("searches the trimmed text once typing pauses and shows results, no results and failures", async () => {
    const user = userEvent.setup();
    const { searches } = renderPage();
    const box = await screen.findByRole("searchbox", { name: "Search Intelligence" });
    await user.type(box, "  kitchen  ");
    const projects = await screen.findByRole("region", { name: "Projects" });
    expect(searches()).toEqual(["/intelligence/search?q=kitchen"]);
    expect(screen.queryByRole("region", { name: "Equipment" })).toBeNull();
    await user.click(within(screen.getByRole("region", { name: "Timeline" })).getByRole("button"));
    expect(where()).toBe("/app/intelligence");
    await user.click(within(projects).getByRole("button", { name: /Kitchen Deck/ }));
    expect(where()).toBe("/app/projects");

    await user.clear(box);
    await waitFor(() => expect(screen.queryByRole("region", { name: "Projects" })).toBeNull());
    await user.type(box, "nothing");
    expect(await screen.findByText("No intelligence results.")).toBeInTheDocument();
    expect(searches().at(-1)).toBe("/intelligence/search?q=nothing");
  });

  it("keeps the search usable when the summary fails, and the sections when the search fails", async () => {
    const user = userEvent.setup();
    const failed = renderPage({ summaryStatus: 500 });
    expect(await screen.findByText("Intelligence could not load.")).toBeInTheDocument();
    expect(screen.getByText("The facts are resting.")).toBeInTheDocument();
    await user.type(screen.getByRole("searchbox", { name: "Search Intelligence" }), "kitchen");
    expect(await screen.findByRole("region", { name: "Projects" })).toBeInTheDocument();
    failed.view.unmount();
    vi.restoreAllMocks();

    renderPage({ searchStatus: 503 });
    await user.type(await screen.findByRole("searchbox", { name: "Search Intelligence" }), "kitchen");
    expect(await screen.findByText("Intelligence search is unavailable.")).toBeInTheDocument();
    expect(screen.getByText("Search is resting.")).toBeInTheDocument();
    expect(screen.getByRole("region", { name: "Business Health" })).toBeInTheDocument();
  });
});
