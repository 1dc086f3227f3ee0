import { createMemoryRouter, RouterProvider } from "react-router";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json, routeKey } from "@/test/fakeApi";
import { Where } from "@/test/Where";
import { useAuthStore } from "@/lib/tokenStore";
import { FieldFormsPage } from "./FieldFormsPage";

const MEMBER = { id: 3, email: "crew@example.com", full_name: "Casey", role: "member", is_owner: false, permissions: ["forms"] };
const BUSINESSES = {
  businesses: [
    { id: 2, name: "Summit", timezone: "America/Denver", work_days: [1, 2, 3, 4, 5], is_personal: false },
    { id: 3, name: "Canyon", timezone: "America/Phoenix", work_days: [1, 2, 3, 4, 5, 6], is_personal: false },
  ],
  active_business_id: 2,
};
const PROJECTS = [
  { id: 10, business_id: 2, name: "Deck", status: "in_progress", archived_at: null },
  { id: 11, business_id: 3, name: "Barn", status: "completed", archived_at: null },
];
const report = (id: number, dueDate: string) => ({
  id,
  project_id: 11,
  template_id: 4,
  assignee_id: "usr_c",
  status: "pending",
  version: 1,
  answers: {},
  definition: {
    title: "end-of-day report",
    fields: [{ id: "done", label: "Work done", type: "textarea", required: true, options: [] }],
    project_name: "Barn",
  },
  due_date: dueDate,
  submitted_at: null,
  submitter_name: null,
});

function installService(answers: Record<string, () => Response>) {
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const answer = answers[routeKey(input, init)];
    return answer ? answer() : json(404, { detail: "Not found" });
  });
}

function renderPage(path: string) {
  useAuthStore.getState().setToken("token");
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const router = createMemoryRouter(
    [
      { path: "/app/forms", element: <FieldFormsPage /> },
      { path: "*", element: <Where /> },
    ],
    { initialEntries: [path] },
  );
  render(
    <QueryClientProvider client={client}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
}

const service = (user: object, availability: () => Response) => ({
  "GET /auth/me": () => json(200, user),
  "GET /field-forms/availability": availability,
  "GET /businesses": () => json(200, BUSINESSES),
  "GET /field-notes/projects": () => json(200, PROJECTS),
  "GET /field-forms/reports": () => json(200, [report(21, "2026-03-09"), report(22, "2026-03-10")]),
  "GET /field-forms/schedules": () => json(200, []),
});

describe("FieldFormsPage", () => {
  it.each([
    [
      "a member without the forms area",
      { ...MEMBER, permissions: [] },
      () => json(200, { assignments: [] }),
      "Your Owner has not granted access to Forms.",
    ],
    [
      "an administrator whose list lacks forms",
      { ...MEMBER, role: "admin", permissions: ["calendar"] },
      () => json(200, { assignments: [] }),
      "Your Owner has not granted access to Forms.",
    ],
    ["a failed availability check", MEMBER, () => json(500, { detail: "down" }), "Unable to check assigned forms. Please retry."],
    ["a member without assignments", MEMBER, () => json(200, { assignments: [] }), "No forms assigned yet."],
  ])("shows %s its state", async (_case, user, availability, text) => {
    installService(service(user, availability));
    renderPage("/app/forms");
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(screen.queryByRole("heading", { name: "Forms" })).toBeNull();
  });

  it.each([
    ["/app/forms?tab=photos&projectId=12", "/app/projects?projectId=12&photos=1"],
    ["/app/forms?tab=chat&projectId=%3Cscript%3E", "/app/chat"],
  ])("sends %s to %s", async (path, target) => {
    installService(service(MEMBER, () => json(200, { assignments: [] })));
    renderPage(path);
    expect(await screen.findByTestId("where")).toHaveTextContent(target);
  });

  it("opens a completed project's report read-only and offers its other due date under Required Form", async () => {
    installService(service(MEMBER, () => json(200, { assignments: [{ business_id: 3, project_id: 11 }] })));
    const user = userEvent.setup();
    renderPage("/app/forms");
    await user.click(await screen.findByRole("button", { name: /End-Of-Day Report/ }));
    expect(await screen.findByText("Project: Barn · Report Date: 2026-03-09")).toBeInTheDocument();
    expect(screen.getByRole("combobox", { name: "Required Form" })).toHaveTextContent("2026-03-09 · Barn2026-03-10 · Barn");
    expect(screen.getByLabelText("Work done")).toBeDisabled();
    expect(screen.queryByRole("button", { name: "Save Draft" })).toBeNull();
    expect(screen.getByRole("combobox", { name: "Workspace" })).toHaveDisplayValue("Canyon");
  });

  it("draws a window of a business's 3,000 projects under Project and chooses one typed by name", async () => {
    const projects = Array.from({ length: 3000 }, (_, index) => ({
      id: 100 + index,
      business_id: 2,
      name: `Site ${String(index + 1).padStart(4, "0")}`,
      status: "in_progress",
      archived_at: null,
    }));
    installService({
      ...service({ ...MEMBER, role: "admin" }, () => json(200, { assignments: [] })),
      "GET /field-notes/projects": () => json(200, projects),
    });
    const user = userEvent.setup();
    renderPage("/app/forms");
    const choice = await screen.findByRole("combobox", { name: "Project" });
    expect(choice).toHaveTextContent("All Projects");
    expect(screen.queryByRole("listbox", { name: "Project" })).toBeNull();

    await user.click(choice);
    const drawn = within(screen.getByRole("listbox", { name: "Project" })).getAllByRole("option");
    expect(drawn.length).toBeGreaterThan(3);
    expect(drawn.length).toBeLessThan(60);
    expect(drawn[1]).toHaveAttribute("aria-setsize", "3001");

    await user.keyboard("Site 2750{Enter}");
    expect(await screen.findByRole("combobox", { name: "Project" })).toHaveTextContent("Site 2750");
  });
});
