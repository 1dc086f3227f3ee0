import { configure, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json } from "@/test/fakeApi";
import { EstimateAccuracyPage } from "./EstimateAccuracyPage";
import { BUSINESSES, makeItem } from "./lib/testItems";

configure({ asyncUtilTimeout: 5000 });

const PROJECTS = [
  { id: 1, name: "Deck" },
  { id: 2, name: "Kitchen" },
  { id: 3, name: "Attic" },
];

const ITEMS = [
  makeItem({ project_id: 1, title: "Frame walls", estimated_hours: 10, actual_hours: 12 }),
  makeItem({ project_id: 1, title: "Stain", estimated_hours: "4.00", actual_hours: "4.00" }),
  makeItem({ project_id: 2, project_name: "Kitchen", title: "frame  walls", estimated_hours: 10, actual_hours: 25 }),
  makeItem({ project_id: 3, project_name: "Attic", business_id: 3, title: "Insulate", estimated_hours: 8, actual_hours: 6 }),
  makeItem({ project_id: 3, project_name: "Attic", category: "materials", title: "Batts", estimated_hours: 1, actual_hours: 40 }),
];

function renderPage(answers: { items?: unknown; failing?: string } = {}) {
  const requested: string[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    requested.push(path + url.search);
    if (path === answers.failing) return json(500, { detail: "Down" });
    if (path === "/businesses") return json(200, { businesses: BUSINESSES, primary_business_id: 2, active_business_id: 2 });
    if (path === "/field-notes/projects") return json(200, PROJECTS);
    if (path === "/field-notes") return json(200, answers.items ?? ITEMS);
    return json(404, { detail: "Not found" });
  });
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={queryClient}>
      <EstimateAccuracyPage />
    </QueryClientProvider>,
  );
  return { requested };
}

const card = (label: string) => screen.getByRole("region", { name: label });
const panel = (title: string) => screen.getByRole("region", { name: title });
const projectOrder = () =>
  within(panel("Project Accuracy"))
    .getAllByRole("row")
    .slice(1)
    .map((row) => within(row).getAllByRole("cell")[0].querySelector("button")!.textContent);

afterEach(() => vi.restoreAllMocks());

describe("estimate accuracy page", () => {
  it("reads every workspace's lists and shows the cards, worst project first in table and detail", async () => {
    const { requested } = renderPage();
    expect(screen.getByText("Loading labor accuracy...")).toBeInTheDocument();
    await screen.findByRole("region", { name: "Overall Accuracy" });
    expect(requested.sort()).toEqual(["/businesses", "/field-notes", "/field-notes/projects"]);
    // 32 estimated, 47 worked: overall 53%; tasks 80, 100, 0, 75: average 64%.
    expect(card("Overall Accuracy")).toHaveTextContent("53%");
    expect(card("Overall Accuracy")).toHaveTextContent("Average task accuracy 64%");
    expect(card("Estimated")).toHaveTextContent("32 hrs");
    expect(card("Actual")).toHaveTextContent("47 hrs");
    expect(within(card("Difference")).getByText("+15 hrs")).toHaveAttribute("data-tone", "warning");
    expect(card("Completed Projects")).toHaveTextContent("3");
    expect(card("Completed Tasks")).toHaveTextContent("4");
    expect(projectOrder()).toEqual(["Kitchen", "Attic", "Deck"]);
    expect(within(panel("Project Detail")).getByRole("heading", { name: "Kitchen" })).toBeInTheDocument();
    // One of each spelling: the name is the one that sorts first.
    const [, taskRow] = within(panel("Task Accuracy")).getAllByRole("row");
    expect(
      within(taskRow)
        .getAllByRole("cell")
        .map((cell) => cell.textContent),
    ).toEqual(["frame  walls", "10 hrs", "18.5 hrs", "+8.5 hrs", "15%", "2"]);
    expect(within(panel("Similar Projects")).getByText("Matching tasks: Frame walls")).toBeInTheDocument();
    expect(within(panel("Historical Trends")).getByRole("note")).toHaveTextContent("fewer than 5 completed projects");
  });

  it("sorts without changing the detail, and a chosen row becomes the detail", async () => {
    const user = userEvent.setup();
    renderPage();
    await screen.findByRole("region", { name: "Project Accuracy" });
    const sortBy = (label: string) => user.click(within(panel("Project Accuracy")).getByRole("button", { name: label }));
    await sortBy("Accuracy");
    expect(projectOrder()).toEqual(["Deck", "Attic", "Kitchen"]);
    await sortBy("Project");
    expect(projectOrder()).toEqual(["Kitchen", "Deck", "Attic"]);
    await sortBy("Project");
    expect(projectOrder()).toEqual(["Attic", "Deck", "Kitchen"]);
    await sortBy("Estimated Hours");
    expect(projectOrder()).toEqual(["Deck", "Kitchen", "Attic"]);
    expect(within(panel("Project Detail")).getByRole("heading", { name: "Kitchen" })).toBeInTheDocument();
    await user.click(within(panel("Project Accuracy")).getByRole("button", { name: "Deck" }));
    const detail = panel("Project Detail");
    expect(within(detail).getByRole("heading", { name: "Deck" })).toBeInTheDocument();
    expect(
      within(detail)
        .getAllByRole("listitem")
        .map((entry) => entry.querySelector("p")!.textContent),
    ).toEqual(["Frame walls", "Stain"]);
    expect(within(panel("Similar Projects")).getByText("Kitchen")).toBeInTheDocument();
  });

  it("shows the empty states without history and never fails on unusable numbers", async () => {
    renderPage({
      items: [
        makeItem({ estimated_hours: "many" }),
        makeItem({ actual_hours: null }),
        makeItem({ actual_hours: -4 }),
        makeItem({ is_completed: false }),
      ],
    });
    await screen.findByText("Not enough completed estimate history yet.");
    expect(card("Overall Accuracy")).toHaveTextContent("Unavailable");
    expect(card("Overall Accuracy")).toHaveTextContent("Add actual hours to completed tasks");
    expect(within(card("Difference")).getByText("0 hrs")).toHaveAttribute("data-tone", "default");
    expect(panel("Project Accuracy")).toHaveTextContent("Project accuracy is still building.");
    expect(panel("Project Detail")).toHaveTextContent("No project selected.");
    expect(panel("Task Accuracy")).toHaveTextContent("Not enough completed tasks yet to establish reliable averages.");
    expect(panel("Similar Projects")).toHaveTextContent(
      "Similar project comparison will appear once enough completed project history exists.",
    );
    expect(panel("Historical Trends")).toHaveTextContent(
      "Historical trends will appear after completed estimate history exists.",
    );
    expect(within(panel("Historical Trends")).queryByRole("note")).toBeNull();
  });

  it("draws the task table a hundred rows at a time, in order, after a long history", async () => {
    const user = userEvent.setup();
    // 250 task names, each done twice, all equally accurate: the table keeps their first-seen order.
    const names = Array.from({ length: 250 }, (_, index) => `Task ${String(index + 1).padStart(3, "0")}`);
    renderPage({ items: names.flatMap((title) => [makeItem({ title }), makeItem({ title })]) });
    await screen.findByRole("region", { name: "Task Accuracy table" });
    const tasks = panel("Task Accuracy");
    const drawnNames = () =>
      within(tasks)
        .getAllByRole("row")
        .slice(1)
        .map((row) => within(row).getAllByRole("cell")[0].textContent);
    expect(
      within(tasks)
        .getAllByRole("columnheader")
        .map((cell) => cell.textContent),
    ).toEqual(["Task", "Avg. Estimated", "Avg. Actual", "Difference", "Accuracy", "Times"]);
    expect(drawnNames()).toEqual(names.slice(0, 100));
    await user.click(within(tasks).getByRole("button", { name: "Show more (100 of 250)" }));
    expect(drawnNames()).toEqual(names.slice(0, 200));
    await user.click(within(tasks).getByRole("button", { name: "Show more (200 of 250)" }));
    expect(drawnNames()).toEqual(names);
    expect(within(tasks).queryByRole("button", { name: /^Show more/ })).toBeNull();
  });

  it("draws the selected project's tasks a hundred at a time, from the first page again for another project", async () => {
    const user = userEvent.setup();
    const numbered = (prefix: string, count: number) =>
      Array.from({ length: count }, (_, index) => `${prefix} ${String(index + 1).padStart(3, "0")}`);
    // Deck runs over on every task, so it is the worst project and the first detail shown.
    const deckTasks = numbered("Deck task", 250);
    const kitchenTasks = numbered("Kitchen task", 150);
    renderPage({
      items: [
        ...deckTasks.map((title) => makeItem({ title, actual_hours: 12 })),
        ...kitchenTasks.map((title) => makeItem({ project_id: 2, project_name: "Kitchen", title })),
      ],
    });
    await screen.findByRole("region", { name: "Project Detail" });
    const detail = panel("Project Detail");
    const drawnTasks = () =>
      within(detail)
        .getAllByRole("listitem")
        .map((entry) => entry.querySelector("p")!.textContent);
    expect(within(detail).getByRole("heading", { name: "Deck" })).toBeInTheDocument();
    expect(drawnTasks()).toEqual(deckTasks.slice(0, 100));
    await user.click(within(detail).getByRole("button", { name: "Show more (100 of 250)" }));
    expect(drawnTasks()).toEqual(deckTasks.slice(0, 200));
    await user.click(within(detail).getByRole("button", { name: "Show more (200 of 250)" }));
    expect(drawnTasks()).toEqual(deckTasks);
    expect(within(detail).queryByRole("button", { name: /^Show more/ })).toBeNull();
    await user.click(within(panel("Project Accuracy")).getByRole("button", { name: "Kitchen" }));
    expect(drawnTasks()).toEqual(kitchenTasks.slice(0, 100));
    expect(within(detail).getByRole("button", { name: "Show more (100 of 150)" })).toBeInTheDocument();
  });

  it.each(["/field-notes", "/field-notes/projects", "/businesses"])(
    "shows one failure text when %s cannot load",
    async (failing) => {
      renderPage({ failing });
      await screen.findByText("Labor accuracy could not load.");
      expect(screen.getByText("Velmora could not retrieve project hours right now. Refresh and try again.")).toBeInTheDocument();
      expect(screen.queryByRole("region", { name: "Overall Accuracy" })).toBeNull();
    },
  );
});
