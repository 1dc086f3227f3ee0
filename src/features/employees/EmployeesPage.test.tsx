import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import { Where } from "@/test/Where";
import { EmployeesPage } from "./EmployeesPage";

const business = (id: number, name: string, personal = false) => ({
  id,
  name,
  icon: "",
  color: "#000000",
  logo_url: null,
  timezone: "America/Denver",
  work_days: [1],
  hours_per_workday: 8,
  is_personal: personal,
  workers_comp_tracking_enabled: false,
});
const BUSINESSES = {
  businesses: [
    business(1, "Personal", true),
    business(2, "Summit Roofing Co."),
    business(3, "Canyon Remodeling"),
    business(4, "Mesa Decks"),
  ],
  active_business_id: 2,
  primary_business_id: 2,
};
const person = (id: string, number: number | null, name: string, fields: object = {}) => ({
  id,
  tenant_user_id: number,
  email: `${id}@example.test`,
  full_name: name,
  role: "member",
  is_owner: false,
  is_foreman: false,
  is_active: true,
  is_current_user: false,
  ...fields,
});
const OWNER = person("owner", 1, "Dana Demo", { role: "admin", is_owner: true });
const ADMIN = person("admin", 2, "Avery Admin", { role: "admin" });
const CREW = person("sso|crew 01/ana", 7, "Ana Ruiz");
const INVITED = person("invited", null, "Omar Moreau");
const ME = { id: 1, email: "me@example.test", full_name: "Me", must_change_password: false, legal_acceptance_required: false };

let routes: Record<string, Handler>;
let writes: Array<{ key: string; body: unknown }>;

function serve(viewer: "owner" | "admin", extra: Record<string, Handler> = {}) {
  writes = [];
  const users = [OWNER, ADMIN, CREW, INVITED].map((user) => ({ ...user, is_current_user: user.id === viewer }));
  routes = {
    "GET /auth/me": () => json(200, { ...ME, role: "admin", is_owner: viewer === "owner" }),
    "GET /auth/users": () => json(200, users),
    "GET /businesses": () => json(200, BUSINESSES),
    "GET /auth/users/:id/permissions": () =>
      json(200, { role: "member", is_owner: false, permissions: ["documents"], overrides: { foreman: false } }),
    "GET /auth/users/:id/business-access": () => json(200, { primary_business_id: 2, business_ids: [2, 99], needs_review: true }),
    "GET /chat/people": () =>
      json(200, {
        people: [
          {
            id: 7,
            name: "Ana Ruiz",
            can_message: true,
            has_conversation: false,
            may_initiate: false,
            can_manage_permission: true,
          },
        ],
        may_initiate: true,
      }),
    ...extra,
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const key = routeKey(input, init)
        .replace(/^(\w+ \/auth\/users\/)[^/]+(\/[a-z-]+)$/, "$1:id$2")
        .replace(/^(DELETE \/auth\/users\/)[^/]+$/, "$1:id");
      if ((init.method ?? "GET") !== "GET")
        writes.push({ key: `${key}${new URL(input).search}`, body: init.body ? JSON.parse(String(init.body)) : null });
      return routes[key] ? routes[key](init) : json(404, { detail: "Not found" });
    }),
  );
}

beforeEach(() => useAuthStore.setState({ token: "token-employees" }));
afterEach(() => vi.unstubAllGlobals());

function renderPage() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={["/app/employees"]}>
        <Routes>
          <Route path="/app/employees" element={<EmployeesPage />} />
          <Route path="*" element={<Where />} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

const card = () => screen.getByRole("article");
const dialog = (name: string) => screen.getByRole("dialog", { name });
// Every dialog's title carries one id, so a question over the add dialog is found as the newest dialog.
const topDialog = () => screen.getAllByRole("dialog").at(-1)!;

const employeeChoice = () => screen.getByRole("combobox", { name: "Employee" });

/** Opens the employee list and clicks the entry whose text starts with the name. */
async function chooseEmployee(user: ReturnType<typeof userEvent.setup>, name: string) {
  await user.click(employeeChoice());
  await user.click(
    within(screen.getByRole("listbox", { name: "Employee" })).getByRole("option", { name: new RegExp(`^${name} — `) }),
  );
}

async function openAddDialog(user: ReturnType<typeof userEvent.setup>) {
  await user.click(await screen.findByRole("button", { name: "Add Employee" }));
  return dialog("Add Employee");
}

describe("EmployeesPage", () => {
  it("opens on the first member and shows the owner every change, the owner's own card without its risky buttons", async () => {
    serve("owner");
    const user = renderPage();
    expect(await screen.findByRole("heading", { name: "Ana Ruiz" })).toBeInTheDocument();
    expect(employeeChoice()).toHaveTextContent("Ana Ruiz — Employee");
    await user.click(employeeChoice());
    expect(
      within(screen.getByRole("listbox", { name: "Employee" }))
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["Dana Demo — Owner", "Avery Admin — Admin", "Ana Ruiz — Employee", "Omar Moreau — Employee"]);
    await user.keyboard("{Escape}");
    expect(screen.getByRole("link", { name: "Timesheet" })).toHaveAttribute("href", "/app/timesheets");
    for (const name of ["Edit Name", "Edit Role", "Remove Access", "Delete Employee"])
      expect(within(card()).getByRole("button", { name })).toBeEnabled();

    await chooseEmployee(user, "Dana Demo");
    await screen.findByRole("heading", { name: "Dana Demo" });
    expect(within(card()).getByRole("button", { name: "Edit Name" })).toBeEnabled();
    expect(within(card()).queryByRole("button", { name: "Edit Role" })).toBeNull();
    expect(within(card()).queryByRole("button", { name: "Delete Employee" })).toBeNull();
    expect(within(card()).getByRole("button", { name: "Remove Access" })).toBeDisabled();
    await user.click(within(card()).getByText("Permissions"));
    expect(within(card()).getByText("Owner has full module access.")).toBeInTheDocument();
    expect(await within(card()).findByRole("combobox", { name: "Primary business access" })).toHaveDisplayValue(
      "Summit Roofing Co.",
    );
    expect(within(card()).queryByRole("heading", { name: "Module Access" })).toBeNull();
  });

  it("shows an administrator who is not the owner only renaming and the direct-message switch of members", async () => {
    serve("admin", { "PUT /chat/permissions/7": () => new Response(null, { status: 204 }) });
    const user = renderPage();
    await screen.findByRole("heading", { name: "Ana Ruiz" });
    expect(screen.queryByRole("button", { name: "Add Employee" })).toBeNull();
    expect(screen.queryByRole("link", { name: "Timesheet" })).toBeNull();
    expect(within(card()).getByRole("button", { name: "Edit Name" })).toBeInTheDocument();
    for (const name of ["Edit Role", "Remove Access", "Delete Employee"])
      expect(within(card()).queryByRole("button", { name })).toBeNull();

    await user.click(within(card()).getByText("Permissions"));
    const newDm = await within(card()).findByRole("checkbox", { name: "New DM" });
    expect(newDm).not.toBeChecked();
    await user.click(newDm);
    await user.click(within(card()).getByRole("button", { name: "Save permissions" }));
    expect(await within(card()).findByText("Permissions saved.")).toBeInTheDocument();
    expect(writes).toEqual([{ key: "PUT /chat/permissions/7?business_id=2", body: { may_initiate: true } }]);

    for (const [id, name, text] of [
      ["invited", "Omar Moreau", "Only the Owner can change an Admin’s permissions."],
      ["admin", "Avery Admin", "Only the Owner can change an Admin’s permissions."],
      ["owner", "Dana Demo", "Owner has full module access."],
    ]) {
      await chooseEmployee(user, name);
      await user.click(within(card()).getByText("Permissions"));
      expect(within(card()).getByText(text)).toBeInTheDocument();
      expect(within(card()).queryByRole("button", { name: "Edit Name" }) !== null).toBe(id === "invited");
    }
  });

  it("sends members to the time clock", async () => {
    serve("admin", { "GET /auth/me": () => json(200, { ...ME, role: "member", is_owner: false }) });
    renderPage();
    expect(await screen.findByTestId("where")).toHaveTextContent("/app/time-clock");
  });

  it("creates a foreman with trimmed fields and the primary never among the others, and shows the password only in the open dialog", async () => {
    serve("owner", {
      "POST /auth/users": () =>
        json(201, { ...person("new", 9, "Rosa Diaz", { is_foreman: true }), temporary_password: "Temp-Secret-123" }),
    });
    const user = renderPage();
    let add = await openAddDialog(user);
    await user.type(within(add).getByRole("textbox", { name: "Name" }), "  Rosa Diaz ");
    await user.type(within(add).getByRole("textbox", { name: "Email" }), " rosa@example.test");
    await user.selectOptions(within(add).getByRole("combobox", { name: "Role" }), "Foreman");
    expect(within(add).queryByRole("checkbox", { name: "Personal" })).toBeNull();
    await user.click(within(add).getByRole("checkbox", { name: "Canyon Remodeling" }));
    await user.click(within(add).getByRole("checkbox", { name: "Mesa Decks" }));
    expect(within(add).getByRole("button", { name: "Create User" })).toBeDisabled();
    await user.selectOptions(within(add).getByRole("combobox", { name: "Primary business" }), "Canyon Remodeling");
    expect(within(add).queryByRole("checkbox", { name: "Canyon Remodeling" })).toBeNull();
    await user.click(within(add).getByRole("button", { name: "Create User" }));

    expect(await within(add).findByText("Rosa Diaz can now sign in.")).toBeInTheDocument();
    expect(within(add).getByTestId("temporary-password")).toHaveTextContent("Temp-Secret-123");
    expect(writes).toEqual([
      {
        key: "POST /auth/users",
        body: {
          full_name: "Rosa Diaz",
          email: "rosa@example.test",
          role: "member",
          is_foreman: true,
          primary_business_id: 3,
          additional_business_ids: [4],
        },
      },
    ]);
    expect(within(add).getByRole("textbox", { name: "Name" })).toHaveValue("");
    expect(within(add).getByRole("combobox", { name: "Primary business" })).toHaveValue("");

    // Nothing typed since the success: closing asks nothing, and the password goes with the dialog.
    await user.click(within(add).getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.queryByText("Temp-Secret-123")).toBeNull();
    add = await openAddDialog(user);
    expect(within(add).queryByTestId("temporary-password")).toBeNull();
  });

  it("asks before discarding typed input, keeps it on no, and cannot be closed while creating", async () => {
    let answer: (response: Response) => void = () => undefined;
    serve("owner", { "POST /auth/users": () => new Promise<Response>((resolve) => (answer = resolve)) });
    const user = renderPage();
    let add = await openAddDialog(user);
    await user.click(within(add).getByRole("textbox", { name: "Name" }));
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();

    add = await openAddDialog(user);
    await user.type(within(add).getByRole("textbox", { name: "Name" }), "Half typed");
    await user.click(within(add).getByRole("button", { name: "Close" }));
    const question = topDialog();
    expect(within(question).getByText("Discard unsaved employee details?")).toBeInTheDocument();
    await user.click(within(question).getByRole("button", { name: "Cancel" }));
    expect(within(dialog("Add Employee")).getByRole("textbox", { name: "Name" })).toHaveValue("Half typed");

    await user.type(within(add).getByRole("textbox", { name: "Email" }), "half@example.test");
    await user.selectOptions(within(add).getByRole("combobox", { name: "Primary business" }), "Summit Roofing Co.");
    await user.click(within(add).getByRole("button", { name: "Create User" }));
    expect(await within(add).findByRole("button", { name: "Creating User" })).toBeDisabled();
    expect(within(add).getByRole("button", { name: "Close" })).toBeDisabled();
    await user.click(within(add).getByRole("textbox", { name: "Name" }));
    await user.keyboard("{Escape}");
    expect(screen.getAllByRole("dialog")).toHaveLength(1);
    await act(async () => answer(json(409, { detail: "A user with this email already exists." })));
    expect(await within(add).findByRole("alert")).toHaveTextContent("A user with this email already exists.");
    expect(within(add).getByRole("textbox", { name: "Email" })).toHaveValue("half@example.test");

    await user.click(within(add).getByRole("button", { name: "Close" }));
    await user.click(within(topDialog()).getByRole("button", { name: "Confirm" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("blocks creating users against a service that answers businesses without a primary", async () => {
    const { primary_business_id: _primary, ...older } = BUSINESSES;
    serve("owner", { "GET /businesses": () => json(200, older) });
    const user = renderPage();
    const add = await openAddDialog(user);
    expect(
      await within(add).findByText(/Employee creation is unavailable until the business-access service is updated/),
    ).toBeInTheDocument();
    await user.selectOptions(within(add).getByRole("combobox", { name: "Primary business" }), "Summit Roofing Co.");
    expect(within(add).getByRole("button", { name: "Create User" })).toBeDisabled();
  });

  it("saves the stored overrides with the touched switches, keeps them when the service refuses, and edits business access", async () => {
    let refuse = true;
    serve("owner", {
      "PUT /auth/users/:id/permissions": () =>
        refuse ? json(403, { detail: "Only the owner can change the workspace’s users." }) : new Response(null, { status: 204 }),
      "PUT /auth/users/:id/business-access": () => new Response(null, { status: 204 }),
    });
    const user = renderPage();
    await screen.findByRole("heading", { name: "Ana Ruiz" });
    await user.click(within(card()).getByText("Permissions"));
    const download = await within(card()).findByRole("checkbox", { name: "Allow Download" });
    expect(download).toBeChecked();
    expect(within(card()).getByRole("checkbox", { name: "Documents" })).toBeChecked();
    expect(within(card()).getByRole("checkbox", { name: "New DM" })).not.toBeChecked();
    await user.click(within(card()).getByRole("checkbox", { name: "Leads" }));
    await user.click(within(card()).getByRole("checkbox", { name: "Documents" }));
    expect(download).toBeDisabled();
    expect(download).toBeChecked();

    await user.click(within(card()).getByRole("button", { name: "Save permissions" }));
    expect(await within(card()).findByText("Only the owner can change the workspace’s users.")).toBeInTheDocument();
    expect(within(card()).getByRole("checkbox", { name: "Leads" })).toBeChecked();
    refuse = false;
    await user.click(within(card()).getByRole("button", { name: "Save permissions" }));
    expect(await within(card()).findByText("Permissions saved. Changes apply to new requests immediately.")).toBeInTheDocument();
    const overrides = { foreman: false, leads: true, documents: false };
    expect(writes.map((write) => write.body)).toEqual([{ overrides }, { overrides }]);
    expect(writes[0].key).toBe("PUT /auth/users/:id/permissions");

    expect(within(card()).getByText(/Existing business access is preserved/)).toBeInTheDocument();
    expect(within(card()).getByRole("checkbox", { name: "Canyon Remodeling" })).not.toBeChecked();
    await user.selectOptions(within(card()).getByRole("combobox", { name: "Primary business access" }), "Mesa Decks");
    expect(within(card()).getByRole("checkbox", { name: "Summit Roofing Co." })).toBeChecked();
    await user.click(within(card()).getByRole("button", { name: "Save business access" }));
    expect(await within(card()).findByText("Business access saved.")).toBeInTheDocument();
    expect(writes.at(-1)).toEqual({
      key: "PUT /auth/users/:id/business-access",
      body: { primary_business_id: 4, additional_business_ids: [2, 99] },
    });
  });

  it("changes the role from the stored one, and deletes after the question", async () => {
    serve("owner", {
      "GET /auth/users/:id/permissions": () =>
        json(200, { role: "member", is_owner: false, permissions: [], overrides: { foreman: true } }),
      "PATCH /auth/users/:id/role": () => new Response(null, { status: 204 }),
      "DELETE /auth/users/:id": () => json(403, { detail: "The owner’s access cannot be changed." }),
    });
    const user = renderPage();
    await screen.findByRole("heading", { name: "Ana Ruiz" });
    await user.click(within(card()).getByRole("button", { name: "Edit Role" }));
    const roleDialog = dialog("Edit Role");
    await vi.waitFor(() => expect(within(roleDialog).getByRole("combobox", { name: "Role" })).toHaveDisplayValue("Foreman"));
    await user.click(within(roleDialog).getByRole("button", { name: "Save Role" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(writes).toEqual([{ key: "PATCH /auth/users/:id/role", body: { role: "foreman" } }]);

    await user.click(within(card()).getByRole("button", { name: "Delete Employee" }));
    const sure = dialog("Are You Sure?");
    expect(sure).toHaveTextContent(
      "Delete Ana Ruiz? Their access will be removed. Their timesheets, reports, and history will be kept.",
    );
    await user.click(within(sure).getByRole("button", { name: "Delete Employee" }));
    expect(await within(sure).findByRole("alert")).toHaveTextContent("The owner’s access cannot be changed.");
    await user.click(within(sure).getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
  it("draws only a window of a grown workspace's employees, and still chooses by keys and by click", async () => {
    const crowd = Array.from({ length: 3000 }, (_, index) =>
      person(`crew-${index}`, 100 + index, `Crew ${String(index).padStart(4, "0")}`),
    );
    serve("owner", { "GET /auth/users": () => json(200, [OWNER, ...crowd]) });
    const user = renderPage();
    await screen.findByRole("heading", { name: "Crew 0000" });
    const elements = () => document.body.querySelectorAll("*").length;
    const closed = elements();
    expect(closed).toBeLessThan(600);

    await user.click(employeeChoice());
    const list = screen.getByRole("listbox", { name: "Employee" });
    expect(within(list).getAllByRole("option").length).toBeLessThan(60);
    expect(elements() - closed).toBeLessThan(150);
    expect(within(list).getByRole("option", { name: "Crew 0000 — Employee", selected: true })).toHaveAttribute(
      "aria-setsize",
      "3001",
    );

    await user.keyboard("{End}{Enter}");
    expect(await screen.findByRole("heading", { name: "Crew 2999" })).toBeInTheDocument();
    expect(employeeChoice()).toHaveTextContent("Crew 2999 — Employee");
    expect(screen.queryByRole("listbox")).toBeNull();

    await user.click(employeeChoice());
    await user.click(
      within(screen.getByRole("listbox", { name: "Employee" })).getByRole("option", { name: "Crew 0005 — Employee" }),
    );
    expect(await screen.findByRole("heading", { name: "Crew 0005" })).toBeInTheDocument();
    await user.keyboard("Dana{Enter}");
    expect(await screen.findByRole("heading", { name: "Dana Demo" })).toBeInTheDocument();
  });
});
