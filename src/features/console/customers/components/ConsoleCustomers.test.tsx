import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import type { ConsoleCustomer, CustomerDeletionPreview } from "@/features/console/api/consoleRecords";
import { customer, fakeService, layOutScroller, renderAt, type SentRequest } from "@/features/console/testSupport";
import { ConsoleCustomers } from "./ConsoleCustomers";

const ACME = customer({ id: 1, name: "Acme Roofing", is_protected: true, can_suspend: false, business_count: null });
const SANDBOX = customer({
  id: 2,
  name: "Sandbox Builders",
  email: "",
  environment: "local/test",
  is_test_customer: true,
  can_permanently_delete: true,
  latest_terms_accepted_at: null,
  latest_terms_version: null,
});
const PEAK = customer({ id: 3, name: "Peak Electric", access_suspended_by_admin: true, can_suspend: false });

const LOCAL_PREVIEW: CustomerDeletionPreview = {
  environment: "local/test",
  blockers: [],
  resources: [
    { resource: "users", description: "Sign-in accounts of the customer", count: 6 },
    { resource: "businesses", description: "Businesses and their settings", count: 3 },
  ],
  requires_backup: false,
  can_skip_backup: true,
  ready: true,
};

let customers: ConsoleCustomer[];

beforeEach(() => {
  useAuthStore.setState({ token: "token" });
  layOutScroller();
  customers = [ACME, SANDBOX, PEAK];
});

afterEach(() => {
  vi.restoreAllMocks();
});

const card = (name: string) => screen.getByRole("article", { name: new RegExp(name) });

function service(extra: Record<string, Parameters<typeof fakeService>[0][string]> = {}): SentRequest[] {
  return fakeService({ "GET /console/customers": () => json(200, customers), ...extra });
}

describe("ConsoleCustomers", () => {
  it("shows every customer's markers, figures and offered actions", async () => {
    service();
    renderAt("/console/customers", <ConsoleCustomers />);
    expect(await screen.findByText("2 production customers · 1 test account")).toBeInTheDocument();

    const acme = card("Acme Roofing");
    expect(within(acme).getByRole("img", { name: "Protected production customer" })).toBeInTheDocument();
    expect(within(acme).getByText("Production")).toBeInTheDocument();
    expect(within(acme).getByText("Unavailable")).toBeInTheDocument();
    expect(within(acme).getByText("No activity yet")).toBeInTheDocument();
    expect(within(acme).getByLabelText("Version 2026-09-25")).toBeInTheDocument();
    expect(
      within(acme)
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual(["Open Customer"]);

    const sandbox = card("Sandbox Builders");
    expect(within(sandbox).getByText("No primary owner")).toBeInTheDocument();
    expect(within(sandbox).getByText("Test Account")).toBeInTheDocument();
    expect(within(sandbox).getByText("LOCAL/TEST")).toBeInTheDocument();
    expect(within(sandbox).getByText("Not recorded")).toBeInTheDocument();
    expect(
      within(sandbox)
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual(["Open Customer", "Suspend", "Permanently Delete"]);

    // Suspended by an operator: restorable even though it cannot be suspended now.
    expect(within(card("Peak Electric")).getByRole("button", { name: "Restore Access" })).toBeInTheDocument();
  });

  it("filters at each keystroke while the count line keeps counting the whole list", async () => {
    const sent = service();
    const user = userEvent.setup();
    renderAt("/console/customers", <ConsoleCustomers />);
    await screen.findByText("Acme Roofing");
    const search = screen.getByRole("searchbox", { name: "Search customers" });

    await user.type(search, "  ACME ");
    await waitFor(() => expect(screen.queryByText("Peak Electric")).not.toBeInTheDocument());
    expect(screen.getByText("Acme Roofing")).toBeInTheDocument();

    await user.clear(search);
    await user.type(search, "local/test");
    await waitFor(() => expect(screen.queryByText("Acme Roofing")).not.toBeInTheDocument());
    expect(screen.getByText("Sandbox Builders")).toBeInTheDocument();

    await user.clear(search);
    await user.type(search, "owner@peak");
    await waitFor(() => expect(screen.getAllByRole("article")).toHaveLength(1));
    expect(screen.getByText("Peak Electric")).toBeInTheDocument();

    await user.type(search, "nothing-like-it");
    expect(await screen.findByText("No customers match the search.")).toBeInTheDocument();
    expect(screen.getByText("2 production customers · 1 test account")).toBeInTheDocument();
    expect(sent.filter((request) => request.key === "GET /console/customers")).toHaveLength(1);
  });

  it("opens with the handed-over search text", async () => {
    service();
    renderAt("/console/customers", <ConsoleCustomers initialSearch="owner@peakelectric.example" />);
    expect(await screen.findByText("Peak Electric")).toBeInTheDocument();
    expect(screen.getByRole("searchbox", { name: "Search customers" })).toHaveValue("owner@peakelectric.example");
    expect(screen.queryByText("Acme Roofing")).not.toBeInTheDocument();
  });

  it("opens the read-only record", async () => {
    const sent = service();
    const user = userEvent.setup();
    renderAt("/console/customers", <ConsoleCustomers />);
    await user.click(
      within(await screen.findByRole("article", { name: /Sandbox Builders/ })).getByRole("button", { name: "Open Customer" }),
    );
    const dialog = screen.getByRole("dialog", { name: "Sandbox Builders" });
    expect(dialog).toHaveAttribute("aria-modal", "true");
    expect(within(dialog).getByText("Customer lifecycle")).toBeInTheDocument();
    expect(within(dialog).getByText("Primary owner").nextSibling).toHaveTextContent("—");
    expect(within(dialog).getByText("Open Improvements").nextSibling).toHaveTextContent("1");
    await user.click(within(dialog).getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    expect(sent).toHaveLength(1);
  });

  it.each([
    ["suspends", "Sandbox Builders", "Suspend", "Confirm Suspend", false],
    ["restores", "Peak Electric", "Restore Access", "Confirm Restore Access", true],
  ])("%s access with the customer's own name, then shows the new state", async (_case, name, action, confirm, enabled) => {
    const sent = service({
      "PATCH /console/customers/2/enabled": () => {
        customers = customers.map((entry) => (entry.id === 2 ? { ...entry, access_suspended_by_admin: true } : entry));
        return json(200, customers[1]);
      },
      "PATCH /console/customers/3/enabled": () => {
        customers = customers.map((entry) =>
          entry.id === 3 ? { ...entry, access_suspended_by_admin: false, can_suspend: true } : entry,
        );
        return json(200, customers[2]);
      },
    });
    const user = userEvent.setup();
    renderAt("/console/customers", <ConsoleCustomers />);
    await user.click(
      within(await screen.findByRole("article", { name: new RegExp(name) })).getByRole("button", { name: action }),
    );
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("This action is recorded in the access audit trail.")).toBeInTheDocument();
    await user.click(within(dialog).getByRole("button", { name: confirm }));
    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    expect(sent.find((request) => request.key.startsWith("PATCH"))?.body).toEqual({ enabled, confirmation_name: name });
    await waitFor(() =>
      expect(within(card(name)).getByRole("button", { name: enabled ? "Suspend" : "Restore Access" })).toBeInTheDocument(),
    );
  });

  it("disables Cancel while a suspension runs; closing then still refreshes the list once it succeeds", async () => {
    let answer!: () => void;
    service({
      "PATCH /console/customers/2/enabled": () =>
        new Promise<Response>((resolve) => {
          answer = () => {
            customers = customers.map((entry) => (entry.id === 2 ? { ...entry, access_suspended_by_admin: true } : entry));
            resolve(json(200, customers[1]));
          };
        }),
    });
    const user = userEvent.setup();
    renderAt("/console/customers", <ConsoleCustomers />);
    await user.click(
      within(await screen.findByRole("article", { name: /Sandbox Builders/ })).getByRole("button", { name: "Suspend" }),
    );
    await user.click(screen.getByRole("button", { name: "Confirm Suspend" }));
    expect(await screen.findByRole("button", { name: "Suspending…" })).toBeDisabled();
    expect(screen.getByRole("button", { name: "Cancel" })).toBeDisabled();
    await user.click(screen.getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    answer();
    await waitFor(() =>
      expect(within(card("Sandbox Builders")).getByRole("button", { name: "Restore Access" })).toBeInTheDocument(),
    );
  });

  it("keeps the access dialog open with the refusal, and clears it on close", async () => {
    service({ "PATCH /console/customers/2/enabled": () => json(409, { detail: "Protected customers cannot be suspended." }) });
    const user = userEvent.setup();
    renderAt("/console/customers", <ConsoleCustomers />);
    await user.click(
      within(await screen.findByRole("article", { name: /Sandbox Builders/ })).getByRole("button", { name: "Suspend" }),
    );
    expect(screen.getByText(/You are about to suspend/)).toHaveTextContent("You are about to suspend Sandbox Builders.");
    await user.click(screen.getByRole("button", { name: "Confirm Suspend" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Protected customers cannot be suspended.");
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    await user.click(within(card("Sandbox Builders")).getByRole("button", { name: "Suspend" }));
    expect(screen.queryByRole("alert")).not.toBeInTheDocument();
  });
});

describe("CustomerDeletionDialog", () => {
  async function openDeletion(preview: () => Response, extra: Parameters<typeof fakeService>[0] = {}) {
    const sent = service({ "GET /console/customers/2/deletion-preview": preview, ...extra });
    const user = userEvent.setup();
    renderAt("/console/customers", <ConsoleCustomers />);
    await user.click(
      within(await screen.findByRole("article", { name: /Sandbox Builders/ })).getByRole("button", {
        name: "Permanently Delete",
      }),
    );
    return { sent, user, dialog: screen.getByRole("dialog", { name: "Permanently Delete Customer" }) };
  }

  it("deletes after the exact name is typed, skipping the backup when offered", async () => {
    const { sent, user, dialog } = await openDeletion(() => json(200, LOCAL_PREVIEW), {
      "DELETE /console/customers/2": () => {
        customers = customers.filter((entry) => entry.id !== 2);
        return new Response(null, { status: 204 });
      },
    });
    expect(within(dialog).getByText("Irreversible action")).toBeInTheDocument();
    expect(await within(dialog).findByText("local/test")).toBeInTheDocument();
    expect(within(dialog).getByText("Sign-in accounts of the customer")).toBeInTheDocument();
    const remove = within(dialog).getByRole("button", { name: "Permanently Delete Customer" });
    const field = within(dialog).getByLabelText("Type Sandbox Builders to confirm");

    for (const wrong of ["sandbox builders", "Sandbox Builders "]) {
      await user.clear(field);
      await user.type(field, wrong);
      expect(remove).toBeDisabled();
    }
    await user.clear(field);
    await user.type(field, "Sandbox Builders");
    await user.click(within(dialog).getByRole("checkbox", { name: /Skip backup/ }));
    await user.click(remove);

    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    expect(sent.find((request) => request.key === "DELETE /console/customers/2")?.body).toEqual({
      confirmation_name: "Sandbox Builders",
      skip_backup: true,
    });
    await waitFor(() => expect(screen.queryByText("Sandbox Builders")).not.toBeInTheDocument());
  });

  it("keeps the typed name and choice after a refusal", async () => {
    const { user, dialog } = await openDeletion(() => json(200, LOCAL_PREVIEW), {
      "DELETE /console/customers/2": () => json(409, { detail: "Suspend this customer before deleting it." }),
    });
    const field = within(dialog).getByLabelText("Type Sandbox Builders to confirm");
    await within(dialog).findByText("local/test");
    await user.type(field, "Sandbox Builders");
    await user.click(within(dialog).getByRole("checkbox", { name: /Skip backup/ }));
    await user.click(within(dialog).getByRole("button", { name: "Permanently Delete Customer" }));
    expect(await within(dialog).findByRole("alert")).toHaveTextContent("Suspend this customer before deleting it.");
    expect(field).toHaveValue("Sandbox Builders");
    expect(within(dialog).getByRole("checkbox", { name: /Skip backup/ })).toBeChecked();
    expect(within(dialog).getByRole("button", { name: "Permanently Delete Customer" })).toBeEnabled();
  });

  it("shows blockers, requires the backup and stays disabled while not ready", async () => {
    const { user, dialog } = await openDeletion(() =>
      json(200, {
        ...LOCAL_PREVIEW,
        environment: "production",
        blockers: ["Suspend the customer's access first.", "An export is still running."],
        requires_backup: true,
        can_skip_backup: false,
        ready: false,
      }),
    );
    expect(await within(dialog).findByText("Deletion blocked")).toBeInTheDocument();
    expect(
      within(dialog)
        .getAllByRole("listitem")
        .slice(0, 2)
        .map((item) => item.textContent),
    ).toEqual(["Suspend the customer's access first.", "An export is still running."]);
    expect(within(dialog).getByText("A verified final backup is required.")).toBeInTheDocument();
    expect(within(dialog).queryByRole("checkbox")).not.toBeInTheDocument();
    await user.type(within(dialog).getByLabelText("Type Sandbox Builders to confirm"), "Sandbox Builders");
    expect(within(dialog).getByRole("button", { name: "Permanently Delete Customer" })).toBeDisabled();
  });

  it("stays checking when the preview cannot be read, and reads it anew at each opening", async () => {
    let reads = 0;
    const { user, dialog } = await openDeletion(() => {
      reads += 1;
      return json(500, { detail: "Preview unavailable" });
    });
    await waitFor(() => expect(reads).toBe(1));
    expect(within(dialog).getByText("Checking environment")).toBeInTheDocument();
    expect(within(dialog).getByText("A verified final backup will be created by default.")).toBeInTheDocument();
    await user.type(within(dialog).getByLabelText("Type Sandbox Builders to confirm"), "Sandbox Builders");
    expect(within(dialog).getByRole("button", { name: "Permanently Delete Customer" })).toBeDisabled();
    await user.click(within(dialog).getByRole("button", { name: "Cancel" }));
    await user.click(within(card("Sandbox Builders")).getByRole("button", { name: "Permanently Delete" }));
    await waitFor(() => expect(reads).toBe(2));
    expect(screen.getByLabelText("Type Sandbox Builders to confirm")).toHaveValue("");
  });
});
