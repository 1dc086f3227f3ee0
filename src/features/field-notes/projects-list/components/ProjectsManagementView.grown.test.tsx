import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { makeProject } from "@/features/field-notes/lib/testRecords";
import { renderProjectsPage as renderPage, where } from "@/features/field-notes/testing/renderProjectsPage";

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe("projects page at a grown size", () => {
  it("draws a grown overview a window at a time, and a card far down opens its project once scrolled to", async () => {
    const user = userEvent.setup();
    // Each drawn row of cards stands 200 pixels high at its place in the whole list (one column here).
    vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(200);
    vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
      const place = this.dataset.index === undefined ? null : Number(this.dataset.index);
      const top = place === null ? 0 : place * 200 - window.scrollY;
      const height = place === null ? 0 : 200;
      return { top, height, bottom: top + height, left: 0, right: 100, width: 100, x: 0, y: top, toJSON: () => ({}) };
    });
    renderPage("/app/projects", {}, ({ projects }) => {
      for (let id = 1000; id < 1600; id += 1) projects.push(makeProject({ id, business_id: 2, name: `Grown ${id}` }));
    });
    await screen.findByRole("button", { name: "Open project Deck" });
    const drawn = screen.getAllByRole("button", { name: /^Open project / }).length;
    expect(drawn).toBeGreaterThan(3);
    expect(drawn).toBeLessThan(40);
    expect(screen.queryByRole("button", { name: "Open project Grown 1599" })).toBeNull();

    // Deck, Library, the 600 grown projects, then the group without a project: Grown 1599 is row 601.
    Object.defineProperty(window, "scrollY", { configurable: true, value: 601 * 200 - 100 });
    act(() => void window.dispatchEvent(new Event("scroll")));
    await user.click(await screen.findByRole("button", { name: "Open project Grown 1599" }));
    await waitFor(() => expect(where()).toBe("/app/projects?projectId=1599"));
    Object.defineProperty(window, "scrollY", { configurable: true, value: 0 });
  }, 60_000);
});
