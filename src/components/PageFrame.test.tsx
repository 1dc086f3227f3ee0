import { render, screen } from "@testing-library/react";
import { PageFrame } from "./index";

describe("PageFrame", () => {
  it("holds the page header and the page's blocks inside one padded frame", () => {
    const { container } = render(
      <PageFrame title="Projects" actions={<button type="button">New</button>} headerContent={<p>Filters</p>}>
        <p>First block</p>
      </PageFrame>,
    );
    const frame = container.querySelector("[data-page-frame]")!;
    expect(frame.className).toMatch(/\bpx-4\b.*\blg:px-8\b/);
    expect(frame.className).toContain("pb-24");
    expect(frame.querySelector("header[data-page-header]")).toContainElement(
      screen.getByRole("heading", { level: 1, name: "Projects" }),
    );
    expect(screen.getByText("Filters").closest("[data-page-header-content]")).not.toBeNull();
    expect(screen.getByText("First block").closest("[data-page-body]")).not.toBeNull();
  });

  // The frame's own top padding stands in for the header's wherever the header has none.
  it.each([
    ["a titled header", { title: "Leads" }, true, false],
    ["a compact header", { compact: true, actions: <button type="button">Export</button> }, true, true],
    ["no header", {}, false, true],
  ])("starts a page with %s as low as every other page", (_case, props, hasHeader, framePadsTop) => {
    const { container } = render(<PageFrame {...props}>body</PageFrame>);
    expect(container.querySelector("header[data-page-header]") !== null).toBe(hasHeader);
    expect(container.querySelector("[data-page-frame]")!.className.includes("pt-8")).toBe(framePadsTop);
  });

  it("keeps a narrow page to a reading width without moving where it starts", () => {
    const { container } = render(
      <PageFrame title="Time Clock" width="narrow">
        <p>Clock in</p>
      </PageFrame>,
    );
    const frame = container.querySelector("[data-page-frame]")!;
    const column = frame.firstElementChild!;
    expect(column.className).toBe("max-w-xl");
    expect(column).toContainElement(screen.getByRole("heading", { name: "Time Clock" }));
    expect(column).toContainElement(screen.getByText("Clock in"));
    expect(column.className).not.toContain("mx-auto");
  });
});
