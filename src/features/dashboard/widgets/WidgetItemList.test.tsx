import { Profiler } from "react";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { createMemoryRouter, RouterProvider } from "react-router";
import type { WidgetRow } from "../lib/summaryWidgets";
import { WidgetItemList } from "./WidgetItemList";

const rowsOf = (count: number): WidgetRow[] =>
  Array.from({ length: count }, (_, index) => ({
    key: `lead-${index + 1}`,
    title: `Lead ${index + 1}`,
    subtitle: index % 2 === 0 ? `Due 2026-12-${String((index % 28) + 1).padStart(2, "0")}` : undefined,
    tone: index === 1 ? "danger" : null,
    to: `/leads/${index + 1}`,
  }));

function renderList(rows: WidgetRow[], onSelect?: (row: WidgetRow) => void, onCommit: () => void = () => undefined) {
  const router = createMemoryRouter(
    [
      {
        path: "/",
        element: (
          <Profiler id="list" onRender={onCommit}>
            <WidgetItemList label="Due follow-ups" rows={rows} emptyText="Nothing due." onSelect={onSelect} />
          </Profiler>
        ),
      },
      { path: "/leads/:id", element: <p>Lead page</p> },
    ],
    { initialEntries: ["/"] },
  );
  render(<RouterProvider router={router} />);
  return router;
}

// jsdom lays nothing out: drawn rows measure as tall as a row with a subtitle.
beforeEach(() => {
  vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(54);
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe("WidgetItemList", () => {
  it.each([1, 12])("draws a list of %i rows whole, as plain list items without a scroller", (count) => {
    renderList(rowsOf(count));
    const list = screen.getByRole("list", { name: "Due follow-ups" });
    expect(list).toHaveClass("space-y-2");
    expect(list.parentElement?.className ?? "").not.toMatch(/overflow/);
    const items = within(list).getAllByRole("listitem");
    expect(items.map((item) => item.textContent)).toEqual(rowsOf(count).map((row) => `${row.title}${row.subtitle ?? ""}`));
    expect(items.every((item) => item.attributes.length === 0)).toBe(true);
  });

  it("draws the tone of a row on its button", () => {
    renderList(rowsOf(3));
    expect(screen.getByRole("button", { name: /Lead 2/ })).toHaveClass("border-red-200", "bg-red-50", "text-red-800");
    expect(screen.getByRole("button", { name: /Lead 1/ })).toHaveClass("border-ink/10", "bg-surface", "text-ink");
  });

  it("draws only a window of a long list from its first row, each row placed within the whole", () => {
    renderList(rowsOf(420));
    const list = screen.getByRole("list", { name: "Due follow-ups" });
    expect(list.parentElement?.className).toMatch(/overflow-y-auto/);
    const items = within(list).getAllByRole("listitem");
    expect(items.length).toBeGreaterThan(5);
    expect(items.length).toBeLessThan(30);
    expect(items[0]).toHaveTextContent("Lead 1Due 2026-12-01");
    expect(items.map((item) => [item.getAttribute("aria-posinset"), item.getAttribute("aria-setsize")]).slice(0, 2)).toEqual([
      ["1", "420"],
      ["2", "420"],
    ]);
    expect(within(items[1]).getByRole("button")).toHaveClass("border-red-200");
  });

  it("draws a long list once when its rows and its scroller measure as they were estimated", () => {
    // As a browser lays them out: 38 px a row, 16 more with a subtitle; the scroller at its largest height.
    vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockImplementation(function (this: HTMLElement) {
      return this.querySelectorAll("button > span").length > 1 ? 54 : 38;
    });
    vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockImplementation(function (this: HTMLElement) {
      return this.classList.contains("overflow-y-auto") ? 928 : 0;
    });
    const onCommit = vi.fn();
    renderList(rowsOf(420), undefined, onCommit);
    const items = within(screen.getByRole("list", { name: "Due follow-ups" })).getAllByRole("listitem");
    expect(items.slice(0, 3).map((item) => item.style.transform)).toEqual([
      "translateY(0px)",
      "translateY(62px)",
      "translateY(108px)",
    ]);
    expect(onCommit.mock.calls.map(([, phase]) => phase)).toEqual(["mount"]);
  });

  it.each([
    ["a list of 12", 12],
    ["a virtualised list of 420", 420],
  ])("opens the pressed row's path in %s", async (_name, count) => {
    const router = renderList(rowsOf(count));
    await userEvent.setup().click(screen.getByRole("button", { name: /^Lead 3(?!\d)/ }));
    expect(await screen.findByText("Lead page")).toBeInTheDocument();
    expect(router.state.location.pathname).toBe("/leads/3");
  });

  it.each([12, 420])("hands the pressed row of %i to onSelect instead of navigating", async (count) => {
    const onSelect = vi.fn();
    const router = renderList(rowsOf(count), onSelect);
    await userEvent.setup().click(screen.getByRole("button", { name: /^Lead 4(?!\d)/ }));
    expect(onSelect).toHaveBeenCalledExactlyOnceWith(expect.objectContaining({ key: "lead-4", to: "/leads/4" }));
    expect(router.state.location.pathname).toBe("/");
  });

  it("shows its empty text without a list", () => {
    renderList([]);
    expect(screen.queryByRole("list")).not.toBeInTheDocument();
    expect(screen.getByText("Nothing due.")).toBeInTheDocument();
  });
});
