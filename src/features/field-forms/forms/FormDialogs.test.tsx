import { createMemoryRouter, RouterProvider } from "react-router";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json, routeKey } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { FieldFormsPage } from "./FieldFormsPage";

const ADMIN = { id: 2, email: "avery@example.com", full_name: "Avery", role: "admin", is_owner: false };
const BUSINESSES = {
  businesses: [{ id: 2, name: "Summit", timezone: "America/Denver", work_days: [1, 2, 3, 4, 5], is_personal: false }],
  active_business_id: 2,
};
const PROJECTS = [
  { id: 10, business_id: 2, name: "Deck", status: "in_progress", archived_at: null },
  { id: 12, business_id: 2, name: "Roof", status: "in_progress", archived_at: null },
];
const OFFERED = { id: 0, title: "End-of-day report", fields: [], require_photos: true, required_days: null, version: 1 };
const WALK = {
  id: 7,
  title: "site safety walk",
  fields: [{ id: "gate", label: "Gate", type: "checkbox", required: true, options: [] }],
  require_photos: true,
  required_days: [1],
  version: 3,
};

type Answer = (init: RequestInit) => Response;
let answers: Record<string, Answer>;
let sent: Array<{ key: string; url: string; body: unknown }>;

function install(extra: Record<string, Answer> = {}) {
  sent = [];
  answers = {
    "GET /auth/me": () => json(200, ADMIN),
    "GET /businesses": () => json(200, BUSINESSES),
    "GET /field-notes/projects": () => json(200, PROJECTS),
    "GET /field-forms/reports": () => json(200, []),
    "GET /field-forms/schedules": () => json(200, []),
    "GET /field-forms/templates": () => json(200, [OFFERED, WALK]),
    "GET /field-notes/projects/10/assignments": () =>
      json(200, [
        { auth_user_id: "usr_c", name: "Casey Crew", assigned: true },
        { auth_user_id: "usr_d", name: "Dee", assigned: false },
      ]),
    "GET /field-notes/projects/12/assignments": () => json(200, [{ auth_user_id: "usr_d", name: "Dee", assigned: false }]),
    ...extra,
  };
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const key = routeKey(input, init);
    if ((init.method ?? "GET") !== "GET")
      sent.push({ key, url: String(input), body: init.body ? JSON.parse(String(init.body)) : null });
    const answer = answers[key];
    return answer ? answer(init) : json(404, { detail: "Not found" });
  });
}

function renderPage(path: string) {
  useAuthStore.getState().setToken("token");
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const router = createMemoryRouter([{ path: "/app/forms", element: <FieldFormsPage /> }], { initialEntries: [path] });
  render(
    <QueryClientProvider client={client}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

const frame = (name: string) => screen.getAllByRole("dialog").find((dialog) => within(dialog).queryByRole("heading", { name }))!;
const question = () => screen.getAllByRole("dialog").at(-1)!;

afterEach(() => vi.restoreAllMocks());

describe("the form dialogs", () => {
  it("opens the library with the address, builds a form from the end-of-day one and saves it as typed", async () => {
    install({ "POST /field-forms/templates": () => json(201, { ...WALK, id: 8 }) });
    const user = renderPage("/app/forms?tab=templates");
    const library = await screen.findByRole("dialog", { name: "Form Builder" });
    expect(await within(library).findByText("Site Safety Walk")).toBeInTheDocument();
    await user.click(within(library).getByRole("button", { name: "Create Form" }));
    expect(screen.getByRole("heading", { name: "Build A Form" })).toBeInTheDocument();
    const save = screen.getByRole("button", { name: "Save Form" });
    expect(save).toBeDisabled();

    await user.click(screen.getByRole("button", { name: "Start With End-Of-Day Report" }));
    expect(screen.getByRole("textbox", { name: "Form name" })).toHaveValue("End-of-day report");
    expect(screen.getAllByRole("checkbox", { checked: true }).map((box) => box.parentElement?.textContent)).toEqual([
      "Monday",
      "Tuesday",
      "Wednesday",
      "Thursday",
      "Friday",
    ]);
    await user.click(screen.getByRole("checkbox", { name: "Friday" }));
    expect(screen.getByRole("button", { name: "Use Company Work Days" })).toBeInTheDocument();
    await user.click(screen.getAllByRole("button", { name: "Move Down" })[0]);
    expect(screen.getByRole("textbox", { name: "Field 1 label" })).toHaveValue("Crew and subcontractors on site");
    await user.click(screen.getByRole("button", { name: "Add Field" }));
    await user.type(screen.getByRole("textbox", { name: "Field 6 label" }), " Weather ");
    await user.selectOptions(screen.getAllByRole("combobox", { name: "Answer type" })[5], "Choice");
    await user.type(screen.getByRole("textbox", { name: "Choices (one per line)" }), "Sunny{Enter}Rain{Enter}");
    await user.click(save);

    await waitFor(() => expect(sent).toHaveLength(1));
    const [{ url, body }] = sent;
    expect(new URL(url).search).toBe("?business_id=2");
    expect(body).toMatchObject({ title: "End-of-day report", require_photos: true, required_days: [1, 2, 3, 4] });
    const fields = (body as { fields: Array<{ id: string; label: string; options: string[] }> }).fields;
    expect(fields.map((entry) => entry.id).slice(0, 5)).toEqual(["crew", "work_completed", "materials", "issues", "tomorrow"]);
    expect(fields[5]).toMatchObject({ label: " Weather ", type: "select", required: true, options: ["Sunny", "Rain", ""] });
    expect(fields[5].id).toMatch(/^f_[0-9a-f]{32}$/);
    expect(await screen.findByRole("heading", { name: "Form Builder" })).toBeInTheDocument();
  });

  it("caps the fields at 60", async () => {
    const long = {
      ...WALK,
      id: 9,
      title: "Long form",
      fields: Array.from({ length: 59 }, (_, index) => ({ ...WALK.fields[0], id: `q${index}` })),
    };
    install({ "GET /field-forms/templates": () => json(200, [long]) });
    const user = renderPage("/app/forms?tab=templates");
    await user.click(await screen.findByRole("button", { name: "Edit" }));
    const add = screen.getByRole("button", { name: "Add Field" });
    await user.click(add);
    expect(add).toBeDisabled();
    expect(screen.getByRole("textbox", { name: "Field 60 label" })).toHaveValue("");
    await user.click(screen.getAllByRole("button", { name: "Remove Field" })[0]);
    expect(add).toBeEnabled();
  });

  it("asks before a changed form is closed, keeps it on no, and refuses a stale save with the input kept", async () => {
    install({
      "PUT /field-forms/templates/7": () =>
        json(409, { detail: "This form was changed by someone else. Reload the form library and try again." }),
    });
    const user = renderPage("/app/forms?tab=templates");
    const library = await screen.findByRole("dialog", { name: "Form Builder" });
    const walkRow = (await within(library).findByText("Site Safety Walk")).closest("li")!;
    await user.click(within(walkRow as HTMLElement).getByRole("button", { name: "Edit" }));
    expect(screen.getByRole("heading", { name: "Edit Form" })).toBeInTheDocument();
    await user.type(screen.getByRole("textbox", { name: "Form name" }), "!");

    await user.keyboard("{Escape}");
    expect(within(question()).getByText("Discard changes to this form?")).toBeInTheDocument();
    await user.click(within(question()).getByRole("button", { name: "Cancel" }));
    expect(screen.getByRole("textbox", { name: "Form name" })).toHaveValue("site safety walk!");

    await user.click(screen.getByRole("button", { name: "Save Form" }));
    expect(
      await screen.findByText("This form was changed by someone else. Reload the form library and try again."),
    ).toBeInTheDocument();
    expect(sent[0].body).toMatchObject({ title: "site safety walk!", version: 3 });
    expect(screen.getByRole("textbox", { name: "Form name" })).toHaveValue("site safety walk!");

    await user.click(within(frame("Edit Form")).getByRole("button", { name: "Close" }));
    await user.click(within(question()).getByRole("button", { name: "Discard" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });

  it("deletes a form by its version after the question and shows a refusal below the list", async () => {
    install({ "DELETE /field-forms/templates/7": () => json(409, { detail: "Stale form." }) });
    const user = renderPage("/app/forms?tab=templates");
    const library = await screen.findByRole("dialog", { name: "Form Builder" });
    const walkRow = (await within(library).findByText("Site Safety Walk")).closest("li") as HTMLElement;
    await user.click(within(walkRow).getByRole("button", { name: "Delete" }));
    expect(within(question()).getByText("Are you sure?")).toBeInTheDocument();
    await user.click(within(question()).getByRole("button", { name: "Delete" }));
    expect(await within(library).findByRole("alert")).toHaveTextContent("Stale form.");
    expect(new URL(sent[0].url).search).toBe("?business_id=2&version=3");
  });

  it("assigns a stored form to an assigned employee, retrying a failure with the same key", async () => {
    let failures = 1;
    install({ "POST /field-forms/schedules": () => (failures-- > 0 ? json(503, { detail: "Try again." }) : json(201, {})) });
    const user = renderPage("/app/forms");
    await user.click(await screen.findByRole("button", { name: "Assign Form" }));
    const dialog = screen.getByRole("dialog", { name: "Assign Form" });
    const formChoice = within(dialog).getByRole("combobox", { name: "Assignment Form" });
    await waitFor(() =>
      expect(
        within(formChoice)
          .getAllByRole("option")
          .map((option) => option.textContent),
      ).toEqual(["Choose Form", "Site Safety Walk"]),
    );
    expect(within(dialog).getByRole("combobox", { name: "Assignment Employee" })).toBeDisabled();
    expect(within(dialog).getByRole("combobox", { name: "Assignment Employee" })).toHaveDisplayValue("Choose A Project First");

    const project = within(dialog).getByRole("combobox", { name: "Assignment Project" });
    expect(project).toHaveTextContent("Choose Project");
    await user.click(project);
    expect(
      within(within(dialog).getByRole("listbox", { name: "Assignment Project" }))
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Choose Project", "Deck", "Roof"]);
    await user.click(within(dialog).getByRole("option", { name: "Roof" }));
    expect(
      await within(dialog).findByText("Give the employee access to this project under Employees first."),
    ).toBeInTheDocument();
    await user.click(project);
    await user.click(within(dialog).getByRole("option", { name: "Deck" }));
    const employee = within(dialog).getByRole("combobox", { name: "Assignment Employee" });
    await waitFor(() => expect(employee).toBeEnabled());
    expect(
      within(employee)
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Choose Employee", "Casey Crew"]);
    await user.selectOptions(employee, "Casey Crew");
    await user.selectOptions(formChoice, "Site Safety Walk");
    expect(
      within(dialog)
        .getAllByRole("checkbox", { checked: true })
        .map((box) => box.parentElement?.textContent),
    ).toEqual(["Monday"]);
    await user.click(within(dialog).getByRole("checkbox", { name: "Wednesday" }));

    const assign = within(dialog).getByRole("button", { name: "Assign Form" });
    await user.click(assign);
    expect(await within(dialog).findByText("Try again.")).toBeInTheDocument();
    await user.click(assign);
    expect(await screen.findByRole("status")).toHaveTextContent("Form assigned. Reports will repeat on the selected days.");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(sent).toHaveLength(2);
    expect(sent[1].body).toEqual(sent[0].body);
    expect(sent[0].body).toMatchObject({ template_id: 7, project_id: 10, assignee_auth_user_id: "usr_c", required_days: [1, 3] });
    expect((sent[0].body as { starts_on: string }).starts_on).toMatch(/^\d{4}-\d{2}-\d{2}$/);
  });

  it("draws a window of a grown business's projects and assigns the one chosen from the keyboard", async () => {
    // "Site 001" … "Site 300", ids 101 … 400.
    const many = Array.from({ length: 300 }, (_, index) => ({
      id: 101 + index,
      business_id: 2,
      name: `Site ${String(index + 1).padStart(3, "0")}`,
      status: "in_progress",
      archived_at: null,
    }));
    install({
      "GET /field-notes/projects": () => json(200, many),
      "GET /field-notes/projects/350/assignments": () =>
        json(200, [{ auth_user_id: "usr_c", name: "Casey Crew", assigned: true }]),
      "POST /field-forms/schedules": () => json(201, {}),
    });
    const user = renderPage("/app/forms");
    await user.click(await screen.findByRole("button", { name: "Assign Form" }));
    const dialog = screen.getByRole("dialog", { name: "Assign Form" });
    await waitFor(() =>
      expect(within(dialog).getByRole("combobox", { name: "Assignment Form" })).toHaveTextContent("Site Safety Walk"),
    );
    await user.selectOptions(within(dialog).getByRole("combobox", { name: "Assignment Form" }), "Site Safety Walk");
    const project = within(dialog).getByRole("combobox", { name: "Assignment Project" });
    expect(within(dialog).queryAllByRole("option", { name: /^Site \d+$/ })).toHaveLength(0);

    await user.click(project);
    const drawn = within(within(dialog).getByRole("listbox", { name: "Assignment Project" })).getAllByRole("option");
    expect(drawn.length).toBeGreaterThan(1);
    expect(drawn.length).toBeLessThan(60);
    // Escape closes the open list, not the dialog around it.
    await user.keyboard("{Escape}");
    expect(within(dialog).queryByRole("listbox")).toBeNull();
    expect(screen.getByRole("dialog", { name: "Assign Form" })).toBe(dialog);

    await user.keyboard("Site 250{ArrowDown}{Enter}");
    expect(project).toHaveTextContent("Site 251");
    await user.click(project);
    await user.keyboard("{ArrowUp}{Enter}");
    expect(project).toHaveTextContent("Site 250");
    const employee = within(dialog).getByRole("combobox", { name: "Assignment Employee" });
    await waitFor(() => expect(employee).toBeEnabled());
    await user.selectOptions(employee, "Casey Crew");
    await user.click(within(dialog).getByRole("button", { name: "Assign Form" }));
    await waitFor(() => expect(sent).toHaveLength(1));
    expect(sent[0].body).toMatchObject({ template_id: 7, project_id: 350, assignee_auth_user_id: "usr_c" });
  });

  it("cannot be closed while a form saves", async () => {
    let finish: (response: Response) => void = () => undefined;
    install({
      "PUT /field-forms/templates/7": () => new Promise<Response>((resolve) => (finish = resolve)) as unknown as Response,
    });
    const user = renderPage("/app/forms?tab=templates");
    const library = await screen.findByRole("dialog", { name: "Form Builder" });
    const walkRow = (await within(library).findByText("Site Safety Walk")).closest("li") as HTMLElement;
    await user.click(within(walkRow).getByRole("button", { name: "Edit" }));
    await user.type(screen.getByRole("textbox", { name: "Form name" }), "!");
    await user.click(screen.getByRole("button", { name: "Save Form" }));
    expect(await screen.findByRole("button", { name: "Saving…" })).toBeDisabled();
    expect(within(frame("Edit Form")).getByRole("button", { name: "Close" })).toBeDisabled();
    await user.keyboard("{Escape}");
    expect(screen.getAllByRole("dialog")).toHaveLength(1);
    expect(screen.getByRole("textbox", { name: "Form name" })).toBeDisabled();

    finish(json(200, { ...WALK, title: "site safety walk!", version: 4 }));
    await screen.findByRole("heading", { name: "Form Builder" });
  });

  it("starts an assignment on the business's date, which near midnight is not the device's", async () => {
    // 06:30 UTC on Wednesday is still Tuesday evening in Phoenix.
    vi.useFakeTimers({ toFake: ["Date"], now: new Date("2026-03-11T06:30:00Z") });
    try {
      install({
        "GET /businesses": () =>
          json(200, { businesses: [{ ...BUSINESSES.businesses[0], timezone: "America/Phoenix" }], active_business_id: 2 }),
      });
      const user = renderPage("/app/forms");
      await user.click(await screen.findByRole("button", { name: "Assign Form" }));
      expect(within(screen.getByRole("dialog", { name: "Assign Form" })).getByLabelText("Start Date")).toHaveValue("2026-03-10");
    } finally {
      vi.useRealTimers();
    }
  });
});
