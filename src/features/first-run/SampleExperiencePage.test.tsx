import { afterEach, describe, expect, it, vi } from "vitest";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { createMemoryRouter, RouterProvider, useLocation } from "react-router";
import { SampleExperiencePage } from "./SampleExperiencePage";

function Where() {
  return <p data-testid="where">{useLocation().pathname}</p>;
}

function renderSample() {
  const router = createMemoryRouter(
    [
      { path: "/app/sample", element: <SampleExperiencePage /> },
      { path: "*", element: <Where /> },
    ],
    { initialEntries: ["/app/sample"] },
  );
  render(<RouterProvider router={router} />);
  return router;
}

function tableRows(): string[][] {
  return screen
    .getAllByRole("row")
    .slice(1)
    .map((row) =>
      within(row)
        .getAllByRole("cell")
        .map((cell) => cell.textContent ?? ""),
    );
}

function overview(): Record<string, string> {
  const region = screen.getByRole("region", { name: "Sample Overview" });
  return Object.fromEntries(
    [...region.querySelectorAll("[data-sample-card]")].map((card) => {
      const [label, value] = [...card.querySelectorAll("p")].map((p) => p.textContent ?? "");
      return [label, value];
    }),
  );
}

const BASE_ROWS = [
  ["Kickoff and requirements", "3h", "Mon, Sep 7", "Mon, Sep 7"],
  ["Complete the core work", "12h", "Tue, Sep 8", "Wed, Sep 9"],
  ["Client review", "3h", "Thu, Sep 10", "Thu, Sep 10"],
  ["Handoff and launch", "2h", "Fri, Sep 11", "Fri, Sep 11"],
];
const BASE_OVERVIEW = {
  "Active projects": "1",
  "Tasks complete": "2 of 4",
  "Planned labor": "20 hours",
  "Estimated finish": "Sep 11",
};

afterEach(() => vi.restoreAllMocks());

describe("SampleExperiencePage", () => {
  it("moves exactly the downstream rows and cards on the change of plan, and resets them", async () => {
    const fetchSpy = vi.spyOn(globalThis, "fetch");
    const user = userEvent.setup();
    renderSample();
    expect(document.title).toBe("Sample Workspace | VELMORA");
    expect(tableRows()).toEqual(BASE_ROWS);
    expect(overview()).toEqual(BASE_OVERVIEW);
    expect(screen.getByText("Try a schedule change to see downstream dates move automatically.")).toBeTruthy();

    await user.click(screen.getByRole("button", { name: "Add 8 hours to core work" }));
    expect(tableRows()).toEqual([
      BASE_ROWS[0],
      ["Complete the core work", "20h", "Tue, Sep 8", "Thu, Sep 10"],
      ["Client review", "3h", "Fri, Sep 11", "Fri, Sep 11"],
      ["Handoff and launch", "2h", "Mon, Sep 14", "Mon, Sep 14"],
    ]);
    expect(overview()).toEqual({ ...BASE_OVERVIEW, "Planned labor": "28 hours", "Estimated finish": "Sep 14" });
    expect(screen.getByText("Adding eight hours moved downstream work and the estimated finish to September 14.")).toBeTruthy();

    await user.click(screen.getByRole("button", { name: "Reset sample" }));
    expect(tableRows()).toEqual(BASE_ROWS);
    expect(overview()).toEqual(BASE_OVERVIEW);
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it("starts from the base version on every visit", async () => {
    const user = userEvent.setup();
    const first = render(<RouterProvider router={createMemoryRouter([{ path: "/", element: <SampleExperiencePage /> }])} />);
    await user.click(screen.getByRole("button", { name: "Add 8 hours to core work" }));
    first.unmount();
    renderSample();
    expect(tableRows()).toEqual(BASE_ROWS);
  });

  it.each([
    ["Exit sample", "/app"],
    ["Create my real project", "/app/projects"],
    ["Use a starter template", "/app/project-templates"],
  ])("%s leads to %s", async (name, path) => {
    const user = userEvent.setup();
    renderSample();
    await user.click(screen.getByRole("button", { name }));
    expect(screen.getByTestId("where").textContent).toBe(path);
  });
});
