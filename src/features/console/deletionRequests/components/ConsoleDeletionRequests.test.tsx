import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import type { ConsoleAccountDeletionRequest } from "@/features/console/api/consoleRecords";
import { fakeService, renderAt } from "@/features/console/testSupport";
import { ConsoleDeletionRequests } from "./ConsoleDeletionRequests";

const request = (
  fields: Partial<ConsoleAccountDeletionRequest> & Pick<ConsoleAccountDeletionRequest, "id">,
): ConsoleAccountDeletionRequest => ({
  business_name: "Summit Roofing Co.",
  email: "dana@summit.example",
  customer_name: "Dana Demo Contracting",
  created_at: "2025-03-05T15:05:00Z",
  status: "pending",
  ...fields,
});

const SUMMIT = request({ id: 1 });
const CANYON = request({ id: 2, business_name: "Canyon Remodeling", email: "", customer_name: "Canyon Builders" });
const DONE = request({ id: 3, business_name: "Old Decks", status: "denied" });
const SUSPEND_FIRST = "Suspend this customer’s access before approving the account deletion.";

let list: ConsoleAccountDeletionRequest[];

beforeEach(() => {
  useAuthStore.setState({ token: "operator-token" });
  list = [SUMMIT, CANYON, DONE];
});
afterEach(() => vi.restoreAllMocks());

const card = (name: string) => screen.getByRole("article", { name });

describe("ConsoleDeletionRequests", () => {
  it("shows each request with its status; only pending ones offer decisions", async () => {
    fakeService({ "GET /console/account-deletion-requests": () => json(200, list) });
    renderAt("/console/deletion-requests", <ConsoleDeletionRequests onOpenCustomer={vi.fn()} />);
    const summit = await screen.findByRole("article", { name: "Summit Roofing Co." });
    expect(within(summit).getByText("dana@summit.example · Dana Demo Contracting")).toBeInTheDocument();
    expect(within(summit).getByText(/^Requested .*2025/)).toBeInTheDocument();
    expect(within(summit).getByText("pending")).toBeInTheDocument();
    expect(
      within(summit)
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual(["Deny", "Approve"]);
    expect(within(card("Old Decks")).getByText("denied")).toBeInTheDocument();
    expect(within(card("Old Decks")).queryAllByRole("button")).toHaveLength(0);
  });

  it("denies at once, keeping every decision disabled until the list was read again", async () => {
    let release = () => undefined as void;
    const sent = fakeService({
      "GET /console/account-deletion-requests": () => json(200, list),
      "POST /console/account-deletion-requests/1/deny": () => {
        list = [{ ...SUMMIT, status: "denied" }, CANYON, DONE];
        return new Promise((resolve) => (release = () => resolve(new Response(null, { status: 204 }))));
      },
    });
    const user = userEvent.setup();
    renderAt("/console/deletion-requests", <ConsoleDeletionRequests onOpenCustomer={vi.fn()} />);
    await user.click(
      within(await screen.findByRole("article", { name: "Summit Roofing Co." })).getByRole("button", { name: "Deny" }),
    );
    expect(within(card("Canyon Remodeling")).getByRole("button", { name: "Approve" })).toBeDisabled();
    release();
    await waitFor(() => expect(within(card("Summit Roofing Co.")).getByText("denied")).toBeInTheDocument());
    expect(within(card("Summit Roofing Co.")).queryAllByRole("button")).toHaveLength(0);
    expect(within(card("Canyon Remodeling")).getByRole("button", { name: "Approve" })).toBeEnabled();
    expect(sent.map((entry) => entry.key).filter((key) => key.startsWith("POST"))).toEqual([
      "POST /console/account-deletion-requests/1/deny",
    ]);
  });

  it("offers the customer's record when the refusal asks to suspend the customer, and hands the request over", async () => {
    const onOpenCustomer = vi.fn();
    fakeService({
      "GET /console/account-deletion-requests": () => json(200, list),
      "POST /console/account-deletion-requests/2/approve": () => json(409, { detail: SUSPEND_FIRST }),
      "POST /console/account-deletion-requests/1/approve": () => json(409, { detail: "The deletion service is unavailable." }),
    });
    const user = userEvent.setup();
    renderAt("/console/deletion-requests", <ConsoleDeletionRequests onOpenCustomer={onOpenCustomer} />);

    await user.click(
      within(await screen.findByRole("article", { name: "Summit Roofing Co." })).getByRole("button", { name: "Approve" }),
    );
    let dialog = screen.getByRole("alertdialog", { name: "Approve Permanent Account Deletion?" });
    await user.click(within(dialog).getByRole("button", { name: "Approve and Permanently Delete" }));
    expect(await within(dialog).findByText("The deletion service is unavailable.")).toBeInTheDocument();
    expect(within(dialog).queryByRole("button", { name: "Open Customer Record" })).not.toBeInTheDocument();
    await user.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(screen.queryByText("The deletion service is unavailable.")).not.toBeInTheDocument();

    await user.click(within(card("Canyon Remodeling")).getByRole("button", { name: "Approve" }));
    dialog = screen.getByRole("alertdialog");
    expect(dialog).toHaveTextContent("Approving Canyon Remodeling runs VELMORA’s existing guarded customer-deletion process.");
    await user.click(within(dialog).getByRole("button", { name: "Approve and Permanently Delete" }));
    // Shown in the dialog and at the top of the section.
    await waitFor(() => expect(screen.getAllByText(SUSPEND_FIRST)).toHaveLength(2));
    await user.click(within(dialog).getByRole("button", { name: "Open Customer Record" }));
    expect(onOpenCustomer).toHaveBeenCalledWith(CANYON);
    expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument();
    expect(screen.queryByText(SUSPEND_FIRST)).not.toBeInTheDocument();
  });

  it("closes the dialog after an approval once the list shows the new status", async () => {
    fakeService({
      "GET /console/account-deletion-requests": () => json(200, list),
      "POST /console/account-deletion-requests/1/approve": () => {
        list = [{ ...SUMMIT, status: "approved" }];
        return new Response(null, { status: 204 });
      },
    });
    const user = userEvent.setup();
    renderAt("/console/deletion-requests", <ConsoleDeletionRequests onOpenCustomer={vi.fn()} />);
    await user.click(
      within(await screen.findByRole("article", { name: "Summit Roofing Co." })).getByRole("button", { name: "Approve" }),
    );
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Approve and Permanently Delete" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument());
    expect(within(card("Summit Roofing Co.")).getByText("approved")).toBeInTheDocument();
  });

  it("shows a refused list read, and the empty list", async () => {
    fakeService({ "GET /console/account-deletion-requests": () => json(403, { detail: "Operators only." }) });
    const first = renderAt("/console/deletion-requests", <ConsoleDeletionRequests onOpenCustomer={vi.fn()} />);
    expect(await screen.findByText("Operators only.")).toBeInTheDocument();
    first.unmount();
    vi.restoreAllMocks();
    fakeService({ "GET /console/account-deletion-requests": () => json(200, []) });
    renderAt("/console/deletion-requests", <ConsoleDeletionRequests onOpenCustomer={vi.fn()} />);
    expect(await screen.findByText("No account deletion requests.")).toBeInTheDocument();
  });
});
