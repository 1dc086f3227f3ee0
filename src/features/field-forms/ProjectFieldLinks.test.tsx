import { createMemoryRouter, RouterProvider } from "react-router";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { ProjectFieldLinks } from "./ProjectFieldLinks";

const ADMIN = { id: 1, email: "admin@example.com", full_name: "Ada", role: "admin", is_owner: false, permissions: null };
const MEMBER = { id: 3, email: "crew@example.com", full_name: "Casey", role: "member", is_owner: false, permissions: ["forms"] };

const submitted = (id: number, projectId = 12) => ({
  id,
  project_id: projectId,
  template_id: 4,
  assignee_id: "usr_c",
  status: "submitted",
  version: 3,
  answers: { done: `Answer ${id}` },
  definition: {
    title: "end-of-day report",
    fields: [{ id: "done", label: "Work done", type: "textarea", required: true, options: [] }],
    business_timezone: "Bad/Zone",
  },
  due_date: "2026-03-09",
  submitted_at: id % 2 ? "2026-03-09T23:30:00Z" : null,
  submitter_name: id % 3 ? "Casey Crew" : null,
});

function installService(
  user: object,
  { assignments = [] as object[], pages = {} as Record<number, object[]>, photos = [] as object[] } = {},
) {
  const requests: string[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    requests.push(`${path}${url.search}`);
    if (path === "/auth/me") return json(200, user);
    if (path === "/field-forms/availability") return json(200, { assignments });
    if (path === "/field-forms/reports") return json(200, pages[Number(url.searchParams.get("offset"))] ?? []);
    if (path.endsWith("/photos")) return json(200, photos);
    if (path.endsWith("/download")) return new Response("x", { headers: { "Content-Type": "image/jpeg" } });
    return json(404, { detail: "Not found" });
  });
  return requests;
}

function renderLinks(query: string, projectId = 12, businessTimeZone?: string) {
  useAuthStore.getState().setToken("token");
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const element = <ProjectFieldLinks projectId={projectId} businessTimeZone={businessTimeZone} />;
  const router = createMemoryRouter([{ path: "/app/projects", element }], {
    initialEntries: [`/app/projects?${query}`],
  });
  render(
    <QueryClientProvider client={client}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
}

const toggle = (name: string) =>
  within(screen.getByRole("navigation", { name: "Project Field Tools" })).queryByRole("button", { name });

describe("ProjectFieldLinks", () => {
  it("gives an employee without a form on the project only the photos, even when the address asks for reports", async () => {
    installService(MEMBER, { assignments: [{ business_id: 2, project_id: 99 }] });
    renderLinks("projectId=12&reports=1");
    expect(await screen.findByRole("button", { name: "Project Photos" })).toBeInTheDocument();
    expect(toggle("Reports")).toBeNull();
    expect(screen.queryByRole("region", { name: "Reports" })).toBeNull();
  });

  it("opens both regions when the address asks for both; the next toggle closes the other", async () => {
    installService(ADMIN, { pages: { 0: [submitted(1)] } });
    const user = userEvent.setup();
    renderLinks("projectId=12&reports=1&photos=1");
    expect(await screen.findByRole("region", { name: "Reports" })).toBeInTheDocument();
    expect(screen.getByRole("region", { name: "Project Photos" })).toBeInTheDocument();
    await user.click(toggle("Project Photos")!);
    await user.click(toggle("Project Photos")!);
    expect(toggle("Project Photos")).toHaveAttribute("aria-expanded", "true");
    expect(toggle("Reports")).toHaveAttribute("aria-expanded", "false");
    expect(screen.queryByRole("region", { name: "Reports" })).toBeNull();
  });

  it("shows reports and photos on the business's clock, not the device's", async () => {
    vi.stubEnv("TZ", "UTC");
    URL.createObjectURL = vi.fn(() => "blob:photo");
    URL.revokeObjectURL = vi.fn();
    const photo = {
      id: 70,
      project_id: 12,
      report_id: 1,
      caption: "Ridge",
      media_type: "image/jpeg",
      created_at: "2026-03-10T03:30:00Z",
    };
    installService(ADMIN, { pages: { 0: [{ ...submitted(1), submitted_at: photo.created_at }] }, photos: [photo] });
    const user = userEvent.setup();
    // 03:30 UTC on the 10th is 9:30 PM on the 9th in Denver; the report names an unknown zone, so the business's stands.
    renderLinks("projectId=12&reports=1", 12, "America/Denver");
    const region = await screen.findByRole("region", { name: "Reports" });
    expect(await within(region).findByRole("button", { name: /^End-Of-Day Report/ })).toHaveTextContent("3/9/2026");
    await user.click(toggle("Project Photos")!);
    const caption = await screen.findByText("Ridge · Report #1");
    expect(caption.nextElementSibling).toHaveTextContent(/^3\/9\/2026.*9:30/);
    vi.unstubAllEnvs();
  });

  it("opens nothing for another project's address", async () => {
    installService(ADMIN);
    renderLinks("projectId=13&reports=1&photos=1");
    expect(await screen.findByRole("button", { name: "Reports" })).toHaveAttribute("aria-expanded", "false");
    expect(toggle("Project Photos")).toHaveAttribute("aria-expanded", "false");
  });
});

describe("ProjectSubmittedReports", () => {
  it("lists a page, offers More after exactly 100 and Previous on an empty next page", async () => {
    const page = Array.from({ length: 100 }, (_, index) => submitted(index + 1));
    const requests = installService(ADMIN, { pages: { 0: page } });
    const user = userEvent.setup();
    renderLinks("projectId=12&reports=1");
    const region = await screen.findByRole("region", { name: "Reports" });
    expect(await within(region).findAllByRole("button", { name: /^End-Of-Day Report/ })).toHaveLength(100);
    // Without a submission instant the due date stands in; the submitter follows when there is one.
    expect(within(region).getAllByRole("button", { name: /2026-03-09 · Casey Crew$/ }).length).toBeGreaterThan(0);
    await user.click(within(region).getByRole("button", { name: "More" }));
    expect(await within(region).findByText("No completed reports yet.")).toBeInTheDocument();
    expect(within(region).getByRole("button", { name: "Previous" })).toBeInTheDocument();
    expect(requests).toContain("/field-forms/reports?project_id=12&status=submitted&offset=100");
  });

  it("opens the report named in the address read-only; Back To Reports returns to the list though the address still names it", async () => {
    installService(ADMIN, { pages: { 0: [submitted(5), submitted(6), submitted(7, 13)] } });
    const user = userEvent.setup();
    renderLinks("projectId=12&reports=1&reportId=6");
    expect(await screen.findByLabelText("Work done")).toHaveValue("Answer 6");
    expect(screen.getByLabelText("Work done")).toBeDisabled();
    await user.click(screen.getByRole("button", { name: "Back To Reports" }));
    expect(await screen.findAllByRole("button", { name: /^End-Of-Day Report/ })).toHaveLength(2);
  });

  it("shows the list when the address names a report of another project", async () => {
    installService(ADMIN, { pages: { 0: [submitted(5), submitted(7, 13)] } });
    renderLinks("projectId=12&reports=1&reportId=7");
    expect(await screen.findAllByRole("button", { name: /^End-Of-Day Report/ })).toHaveLength(1);
    expect(screen.queryByRole("button", { name: "Back To Reports" })).toBeNull();
  });
});
