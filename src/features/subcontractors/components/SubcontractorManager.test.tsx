import { configure, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { UndoProvider } from "@/components/UndoProvider";
import { json } from "@/test/fakeApi";
import type { Subcontractor, SubcontractorDetail } from "@/records/subcontractors";
import { makePayment, makeSubcontractor } from "../lib/testRecords";
import { SubcontractorsPage } from "../SubcontractorsPage";

configure({ asyncUtilTimeout: 5000 });

const BUSINESSES = {
  businesses: [
    { id: 2, name: "North Shop", icon: "NS", color: "#2f6f9f", timezone: "", is_personal: false },
    { id: 3, name: "South Shop", icon: "SS", color: "#b5652b", timezone: "America/Phoenix", is_personal: false },
  ],
  primary_business_id: 2,
  active_business_id: 2,
};

type Sent = { method: string; path: string; body: unknown };
type Write = (body: unknown) => Response;

function register(): Subcontractor[] {
  return [
    makeSubcontractor({
      id: 1,
      company_name: "Acme Electric",
      w9_received: true,
      general_liability_expires: "2099-01-01",
      workers_compensation_expires: "2099-01-01",
      license_expiration: "2099-01-01",
      preferred: true,
    }),
    makeSubcontractor({ id: 2, company_name: "Bolt Plumbing", trade: "plumbing" }),
    makeSubcontractor({ id: 3, company_name: "South Concrete", business_id: 3 }),
    makeSubcontractor({ id: 4, company_name: "Old Roofers", is_archived: true, archived_at: "2026-01-01T00:00:00Z" }),
  ];
}

function detailOf(entry: Subcontractor): SubcontractorDetail {
  return {
    subcontractor: entry,
    totals: { paid_this_month: 0, paid_this_year: 1250.5, lifetime_paid: 1250.5 },
    documents: [],
    payments: entry.id === 1 ? [makePayment({ id: 50, subcontractor_id: 1, check_number: "1001", payment_method: "Check" })] : [],
  };
}

function renderPage(writes: Record<string, Write> = {}, projects: object[] = []) {
  const sent: Sent[] = [];
  const records = register();
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    const method = init.method ?? "GET";
    const body = typeof init.body === "string" ? JSON.parse(init.body) : undefined;
    sent.push({ method, path: path + url.search, body });
    if (method !== "GET") return writes[`${method} ${path}`]?.(body) ?? new Response(null, { status: 204 });
    if (path === "/businesses") return json(200, BUSINESSES);
    if (path === "/subcontractors/payment-summary") return json(200, { paid_this_year: 4321 });
    if (path === "/field-notes/projects") return json(200, projects);
    if (path === "/subcontractors") {
      const business = url.searchParams.get("business_id");
      const archived = url.searchParams.get("include_archived") === "true";
      return json(
        200,
        records.filter((entry) => (!business || entry.business_id === Number(business)) && (archived || !entry.archived_at)),
      );
    }
    const match = /^\/subcontractors\/(\d+)$/.exec(path);
    const entry = match && records.find((record) => record.id === Number(match[1]));
    return entry ? json(200, detailOf(entry)) : json(404, { detail: "Not found" });
  });
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={queryClient}>
      <UndoProvider>
        <SubcontractorsPage />
      </UndoProvider>
    </QueryClientProvider>,
  );
  return { writes: () => sent.filter((request) => request.method !== "GET"), sent };
}

const headerWorkspace = () =>
  within(document.querySelector<HTMLElement>("[data-page-header]")!).getByRole("combobox", { name: "Workspace" });
const tile = (label: string) =>
  within(screen.getByRole("region", { name: "Subcontractor summary" })).getByText(label).parentElement!.parentElement!;

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
  localStorage.clear();
});

describe("subcontractors page", () => {
  it("opens on the primary business with its counts and issues, and switches workspace and view", async () => {
    const user = userEvent.setup();
    // The stored choice is written, never read back: the page starts from the primary business.
    localStorage.setItem("project-velmora-subcontractor-workspace", "3");
    renderPage();
    await screen.findByRole("heading", { name: "Acme Electric", level: 2 });
    expect(headerWorkspace()).toHaveValue("2");
    expect(tile("Active Subs")).toHaveTextContent("2");
    expect(tile("Preferred")).toHaveTextContent("1");
    expect(tile("Expired")).toHaveTextContent("1");
    expect(tile("W-9 Missing")).toHaveTextContent("1");
    await waitFor(() => expect(tile("Paid This Year")).toHaveTextContent("$4,321.00"));
    expect(screen.getByText("Bolt Plumbing (North Shop) - W-9 missing")).toBeInTheDocument();

    await user.selectOptions(headerWorkspace(), "all");
    expect(localStorage.getItem("project-velmora-subcontractor-workspace")).toBe("all");
    await screen.findByText("South Concrete (South Shop) - General Liability Expired");

    await user.click(screen.getByRole("button", { name: "Archived" }));
    await screen.findByRole("heading", { name: "Old Roofers", level: 2 });
    expect(screen.queryByRole("button", { name: "New Subcontractor" })).not.toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Restore" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Delete" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Archive" })).not.toBeInTheDocument();
    expect(tile("Active Subs")).toHaveTextContent("0");
    expect(screen.getByText("No compliance issues found.")).toBeInTheDocument();
  });

  it("keeps a failed create's values with its message, and archives only after a yes", async () => {
    const user = userEvent.setup();
    const confirm = vi.spyOn(window, "confirm");
    const service = renderPage({ "POST /subcontractors": () => json(422, { detail: "Company name already used." }) });
    await screen.findByRole("heading", { name: "Acme Electric", level: 2 });
    await user.click(screen.getByRole("button", { name: "New Subcontractor" }));
    const form = screen.getByRole("form", { name: "New Subcontractor" });
    const create = within(form).getByRole("button", { name: "Create" });
    await user.type(within(form).getByLabelText("Company Name"), "   ");
    expect(create).toBeDisabled();
    await user.type(within(form).getByLabelText("Company Name"), "Acme");
    await user.click(create);
    expect(await within(form).findByRole("alert")).toHaveTextContent("Company name already used.");
    expect(within(form).getByLabelText("Company Name")).toHaveValue("   Acme");
    expect(service.writes()[0].body).toMatchObject({ business_id: 2, company_name: "Acme", trade: "other", status: "active" });

    confirm.mockReturnValueOnce(false);
    await user.click(screen.getByRole("button", { name: "Archive" }));
    expect(confirm).toHaveBeenCalledWith("Archive Acme Electric? Payment, document, and project history will be preserved.");
    expect(service.writes()).toHaveLength(1);
    confirm.mockReturnValueOnce(true);
    await user.click(screen.getByRole("button", { name: "Archive" }));
    await waitFor(() => expect(service.writes().at(-1)).toMatchObject({ method: "DELETE", path: "/subcontractors/1" }));
  });

  it("shows a failed archive's message and keeps the selection", async () => {
    const user = userEvent.setup();
    vi.spyOn(window, "confirm").mockReturnValue(true);
    renderPage({ "DELETE /subcontractors/2": () => json(500, { detail: "Archive failed on the service." }) });
    await user.click(await screen.findByRole("button", { name: /^Bolt Plumbing/ }));
    await screen.findByRole("heading", { name: "Bolt Plumbing", level: 2 });
    await user.click(screen.getByRole("button", { name: "Archive" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Archive failed on the service.");
    expect(screen.getByRole("heading", { name: "Bolt Plumbing", level: 2 })).toBeInTheDocument();
  });

  it("saves details with a waiver, keeping the typed date in the form", async () => {
    const user = userEvent.setup();
    const service = renderPage();
    const details = await screen.findByRole("form", { name: "Details" });
    const licence = within(details).getByLabelText("License Expiration");
    expect(licence).toHaveValue("2099-01-01");
    await user.click(within(details).getByLabelText("License Expiration Waived / N/A"));
    expect(licence).toBeDisabled();
    expect(licence).toHaveValue("");
    await user.click(within(details).getByRole("button", { name: "Save Details" }));
    await waitFor(() => expect(service.writes()).toHaveLength(1));
    expect(service.writes()[0]).toMatchObject({ method: "PATCH", path: "/subcontractors/1" });
    expect(service.writes()[0].body).toMatchObject({ license_expiration: null, license_waived: true, business_id: 2 });
    await user.click(within(details).getByLabelText("License Expiration Waived / N/A"));
    expect(licence).toHaveValue("2099-01-01");
  });

  it("adds payments by the rules, restores a failed add, refuses a stale edit and brings back a deleted payment", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    // 03:00 UTC on June 1: still May 31 in Denver, but the business has no zone, so UTC's date is used.
    vi.setSystemTime(new Date("2026-06-01T03:00:00Z"));
    const user = userEvent.setup();
    let addFails = true;
    const service = renderPage({
      "POST /subcontractors/1/payments": () =>
        addFails ? json(500, { detail: "Payment could not be recorded." }) : json(201, {}),
      "PATCH /subcontractors/records/payments/50": () => json(409, { detail: "This payment was changed by someone else." }),
    });
    const form = await screen.findByRole("form", { name: "Add payment" });
    expect(within(form).getByLabelText("Date")).toHaveValue("2026-06-01");
    const amount = within(form).getByLabelText("Amount");
    await user.type(amount, "0");
    await user.click(within(form).getByRole("button", { name: "Add" }));
    expect(service.writes()).toHaveLength(0);
    expect(amount).toHaveValue(0);

    await user.clear(amount);
    await user.type(amount, "250.75");
    await user.type(within(form).getByLabelText("Method"), "Cash");
    await user.click(within(form).getByRole("button", { name: "Add" }));
    expect(await within(form).findByRole("alert")).toHaveTextContent("Payment could not be recorded.");
    expect(amount).toHaveValue(250.75);
    expect(within(form).getByLabelText("Method")).toHaveValue("Cash");
    expect(service.writes()[0].body).toEqual({
      business_id: 2,
      project_id: null,
      payment_date: "2026-06-01",
      amount: 250.75,
      payment_method: "Cash",
      check_number: null,
      notes: null,
    });

    const payments = screen.getByRole("list", { name: "Payments" });
    expect(payments).toHaveTextContent("Mar 5, 2026 · $1,250.50 · Check 1001");
    await user.click(within(payments).getByRole("button", { name: "Edit payment from Mar 5, 2026" }));
    const editor = screen.getByRole("form", { name: "Edit payment from Mar 5, 2026" });
    expect(within(editor).getByLabelText("Amount")).toHaveValue(1250.5);
    await user.clear(within(editor).getByLabelText("Amount"));
    await user.type(within(editor).getByLabelText("Amount"), "0");
    await user.click(within(editor).getByRole("button", { name: "Save" }));
    expect(await within(editor).findByRole("alert")).toHaveTextContent("This payment was changed by someone else.");
    expect(service.writes().at(-1)?.body).toMatchObject({ amount: 0, expected_updated_at: "2026-03-05T10:00:00Z" });
    await user.click(within(editor).getByRole("button", { name: "Cancel" }));

    addFails = false;
    await user.click(
      within(screen.getByRole("list", { name: "Payments" })).getByRole("button", { name: "Delete payment from Mar 5, 2026" }),
    );
    await screen.findByText("Payment deleted.");
    await user.click(screen.getByRole("button", { name: "Undo" }));
    await waitFor(() =>
      expect(service.writes().at(-1)).toEqual({
        method: "POST",
        path: "/subcontractors/1/payments",
        body: {
          business_id: 2,
          project_id: null,
          payment_date: "2026-03-05",
          amount: 1250.5,
          payment_method: "Check",
          check_number: "1001",
          notes: null,
        },
      }),
    );
  });

  it("reads the subcontractor again when a payment edit is refused as changed meanwhile", async () => {
    const user = userEvent.setup();
    const service = renderPage({
      "PATCH /subcontractors/records/payments/50": () => json(409, { detail: "This payment was changed by someone else." }),
    });
    const payments = await screen.findByRole("list", { name: "Payments" });
    await user.click(within(payments).getByRole("button", { name: "Edit payment from Mar 5, 2026" }));
    const reads = () => service.sent.filter((request) => request.method === "GET" && request.path === "/subcontractors/1").length;
    const before = reads();
    const editor = screen.getByRole("form", { name: "Edit payment from Mar 5, 2026" });
    await user.click(within(editor).getByRole("button", { name: "Save" }));
    expect(await within(editor).findByRole("alert")).toHaveTextContent("This payment was changed by someone else.");
    await waitFor(() => expect(reads()).toBeGreaterThan(before));
  });

  it("offers a window of the business's 3,000 projects for a payment and records the one typed", async () => {
    const projects = Array.from({ length: 3000 }, (_, index) => ({
      id: 100 + index,
      business_id: 2,
      name: `Site ${String(index + 1).padStart(4, "0")}`,
      status: "in_progress",
      archived_at: null,
    }));
    const user = userEvent.setup();
    const service = renderPage({ "POST /subcontractors/1/payments": () => json(201, {}) }, projects);
    const form = await screen.findByRole("form", { name: "Add payment" });
    const choice = within(form).getByRole("combobox", { name: "Project" });
    await waitFor(() => expect(choice).toHaveTextContent("No project"));

    await user.click(choice);
    const drawn = within(screen.getByRole("listbox", { name: "Project" })).getAllByRole("option");
    expect(drawn.length).toBeGreaterThan(3);
    expect(drawn.length).toBeLessThan(60);
    await user.keyboard("Site 2750{Enter}");
    expect(choice).toHaveTextContent("Site 2750");

    await user.type(within(form).getByLabelText("Amount"), "90");
    await user.click(within(form).getByRole("button", { name: "Add" }));
    await waitFor(() => expect(service.writes()[0]?.body).toMatchObject({ project_id: 2849, amount: 90 }));
  });
});
