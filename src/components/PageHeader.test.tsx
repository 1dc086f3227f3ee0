import { render, screen } from "@testing-library/react";
import { PageHeader } from "./index";

describe("PageHeader", () => {
  it("marks the header, its actions and its content for the shared header styles", () => {
    const { container } = render(
      <PageHeader title="Projects" titleAccessory={<span>3 open</span>} actions={<button type="button">New</button>}>
        <p>Filters</p>
      </PageHeader>,
    );
    const header = container.querySelector("header[data-page-header]");
    expect(header).not.toBeNull();
    expect(screen.getByRole("heading", { level: 1, name: "Projects" })).toBeInTheDocument();
    expect(screen.getByText("3 open")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "New" }).closest("[data-page-header-actions]")).not.toBeNull();
    expect(screen.getByText("Filters").closest("[data-page-header-content]")).not.toBeNull();
    expect(header!.className).toContain("pt-8");
  });

  it("leaves out the groups it was not given", () => {
    const { container } = render(<PageHeader compact actions={<button type="button">Export</button>} />);
    expect(screen.queryByRole("heading")).toBeNull();
    expect(container.querySelector("[data-page-header-content]")).toBeNull();
    expect(container.querySelector("[data-page-header-actions]")).not.toBeNull();
    expect(container.querySelector("header")!.className).toBe("mb-6");
  });
});
