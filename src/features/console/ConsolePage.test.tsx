import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "../../test/fakeApi";
import { useAuthStore } from "../../lib/tokenStore";
import { CONSOLE_SECTIONS, ConsolePage } from "./ConsolePage";
import { customer, fakeService, layOutScroller, renderAt } from "./testSupport";

beforeEach(() => {
  useAuthStore.setState({ token: "token" });
  layOutScroller();
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe("ConsolePage", () => {
  it("draws the landing section without any request", () => {
    const sent = fakeService({});
    renderAt("/console/", <ConsolePage />);
    expect(screen.getByRole("heading", { name: "Console" })).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "Mission Control" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Mission Control" })).toHaveAttribute("aria-current", "page");
    expect(screen.getByRole("link", { name: "Customer App" })).toHaveAttribute("href", "/app");
    expect(sent).toEqual([]);
  });

  it.each(["/console/customers/123", "/console/anything", "/console/reviews/extra"])("replaces %s by /console", async (path) => {
    fakeService({});
    renderAt(path, <ConsolePage />);
    await waitFor(() => expect(screen.getByTestId("where")).toHaveTextContent(/^\/console$/));
    expect(screen.getByRole("heading", { name: "Mission Control" })).toBeInTheDocument();
  });

  it("switches sections through the navigation", async () => {
    fakeService({ "GET /console/customers": () => json(200, []) });
    const user = userEvent.setup();
    renderAt("/console", <ConsolePage />);
    const nav = screen.getByRole("navigation", { name: "Console sections" });
    expect(
      within(nav)
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual(CONSOLE_SECTIONS.map((section) => section.label));
    await user.click(within(nav).getByRole("button", { name: "Reviews" }));
    expect(screen.getByTestId("where")).toHaveTextContent("/console/reviews");
    expect(screen.getByRole("heading", { name: "Customer Reviews" })).toBeInTheDocument();
    await user.click(within(nav).getByRole("button", { name: "Customers" }));
    expect(within(nav).getByRole("button", { name: "Customers" })).toHaveAttribute("aria-current", "page");
    expect(within(nav).getByRole("button", { name: "Reviews" })).not.toHaveAttribute("aria-current");
    expect(await screen.findByText("0 production customers")).toBeInTheDocument();
  });

  it("shows a refusal inside the section and keeps the frame", async () => {
    fakeService({ "GET /console/customers": () => json(403, { detail: "Operator access is required." }) });
    renderAt("/console/customers", <ConsolePage />);
    expect(await screen.findByRole("alert")).toHaveTextContent("Operator access is required.");
    expect(screen.getByRole("navigation", { name: "Console sections" })).toBeInTheDocument();
    expect(screen.getByText("0 production customers")).toBeInTheDocument();
    expect(useAuthStore.getState().token).toBe("token");
  });

  it("renders customer names as text", async () => {
    fakeService({
      "GET /console/customers": () =>
        json(200, [customer({ id: 1, name: "<img src=x onerror=alert(1)>", email: "<b>x</b>@e.example" })]),
    });
    renderAt("/console/customers", <ConsolePage />);
    expect(await screen.findByRole("heading", { name: "<img src=x onerror=alert(1)>" })).toBeInTheDocument();
    expect(document.querySelector("img")).toBeNull();
    expect(screen.getByText("<b>x</b>@e.example")).toBeInTheDocument();
  });
});
