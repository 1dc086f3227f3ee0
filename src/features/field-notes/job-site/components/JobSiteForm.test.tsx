import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json } from "@/test/fakeApi";
import { JobSitePanel } from "./JobSitePanel";

const SITES = [
  {
    id: 10,
    business_id: 2,
    name: "Deck",
    class_code_tracking_enabled: false,
    address: "12 Main St, Denver, CO",
    latitude: 39.7,
    radius_meters: 152.4,
  },
  {
    id: 11,
    business_id: 2,
    name: "Library",
    class_code_tracking_enabled: false,
    address: null,
    latitude: 39.7,
    radius_meters: 100,
  },
];

function renderPanel(projectId: number, writes: Record<string, (body: unknown) => Response> = {}) {
  const sent: Array<{ method: string; path: string; body: unknown }> = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    const method = init.method ?? "GET";
    const body = typeof init.body === "string" ? JSON.parse(init.body) : undefined;
    sent.push({ method, path: path + url.search, body });
    if (method === "GET" && path === "/timekeeping/projects") return json(200, SITES);
    return writes[`${method} ${path}`]?.(body) ?? json(404, { detail: "Not found" });
  });
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <JobSitePanel projectId={projectId} />
    </QueryClientProvider>,
  );
  return {
    writes: () => sent.filter((request) => request.method !== "GET"),
    reads: () => sent.filter((request) => request.method === "GET"),
  };
}

afterEach(() => vi.restoreAllMocks());

describe("job site", () => {
  it("shows the stored site, reads the list with the ineligible projects, and saves a radius change alone", async () => {
    const user = userEvent.setup();
    const service = renderPanel(10, { "PUT /timekeeping/projects/10/job-site": () => new Response(null, { status: 204 }) });
    expect(await screen.findByText("500-foot radius")).toBeInTheDocument();
    expect(screen.getByText("12 Main St, Denver, CO")).toBeInTheDocument();
    expect(service.reads()[0].path).toBe("/timekeeping/projects?include_ineligible=true");
    const radius = screen.getByRole("spinbutton", { name: "Radius (feet)" });
    expect(radius).toHaveValue(500);
    await user.clear(radius);
    await user.type(radius, "250");
    await user.click(screen.getByRole("button", { name: "Save job site" }));
    expect(await screen.findByRole("status")).toHaveTextContent("Job site saved.");
    expect(service.writes()).toEqual([
      {
        method: "PUT",
        path: "/timekeeping/projects/10/job-site",
        body: { address_token: null, radius_meters: 76.2, clear_location: false },
      },
    ]);
  });

  it("needs a confirmed match after the address is edited, searches the text as typed and saves the match", async () => {
    const user = userEvent.setup();
    const service = renderPanel(11, {
      "POST /timekeeping/projects/11/address-search": (body) =>
        json(
          200,
          (body as { address: string }).address.includes("Nowhere") ? [] : [{ token: "tok-1", address: "40 Elm Rd, Denver, CO" }],
        ),
      "PUT /timekeeping/projects/11/job-site": () => new Response(null, { status: 204 }),
    });
    expect(await screen.findByText("Existing job-site location")).toBeInTheDocument();
    const address = screen.getByRole("textbox", { name: "Street address" });
    const find = screen.getByRole("button", { name: "Find address" });
    const save = screen.getByRole("button", { name: "Save job site" });
    await user.type(address, " 40 ");
    expect(find).toBeDisabled();
    expect(save).toBeDisabled();
    await user.type(address, "Nowhere");
    await user.click(find);
    expect(await screen.findByText(/^No matching street address\./)).toBeInTheDocument();
    await user.clear(address);
    await user.type(address, " 40 Elm ");
    await user.click(find);
    await user.click(await screen.findByRole("radio", { name: "40 Elm Rd, Denver, CO" }));
    expect(save).toBeEnabled();
    await user.click(save);
    await screen.findByText("Job site saved.");
    expect(address).toHaveValue("40 Elm Rd, Denver, CO");
    expect(service.writes().map((request) => request.body)).toEqual([
      { address: " 40 Nowhere" },
      { address: " 40 Elm " },
      { address_token: "tok-1", radius_meters: 100, clear_location: false },
    ]);
  });

  it("clears the location and empties the address, and shows a refused save", async () => {
    const user = userEvent.setup();
    let status = 422;
    const service = renderPanel(10, {
      "PUT /timekeeping/projects/10/job-site": () =>
        status === 204 ? new Response(null, { status }) : json(status, { detail: "Only administrators can change job sites." }),
    });
    const address = await screen.findByRole("textbox", { name: "Street address" });
    await user.type(address, "x");
    await user.click(screen.getByRole("checkbox", { name: /^Clear job-site location\./ }));
    expect(address).toBeDisabled();
    await user.click(screen.getByRole("button", { name: "Save job site" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Only administrators can change job sites.");
    status = 204;
    await user.click(screen.getByRole("button", { name: "Save job site" }));
    await waitFor(() => expect(address).toHaveValue(""));
    expect(service.writes().at(-1)?.body).toEqual({ address_token: null, radius_meters: 152.4, clear_location: true });
  });

  it.each([[99, "Job-site settings unavailable."]])("says when project %i has no job-site settings", async (projectId, text) => {
    renderPanel(projectId);
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(screen.getByText("No job site set")).toBeInTheDocument();
  });
});
