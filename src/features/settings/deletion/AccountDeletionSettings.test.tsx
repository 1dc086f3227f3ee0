import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { AccountDeletionSettings } from "./AccountDeletionSettings";

let sent: string[];

function service(routes: Record<string, Handler>) {
  sent = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const key = routeKey(input, init);
    sent.push(key);
    return routes[key]?.(init) ?? json(404, { detail: "Not found" });
  });
}

function renderSection() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <AccountDeletionSettings />
    </QueryClientProvider>,
  );
}

const READ = "GET /settings/account-deletion-request";
const FILE = "POST /settings/account-deletion-request";

beforeEach(() => useAuthStore.setState({ token: "owner-token" }));
afterEach(() => vi.restoreAllMocks());

describe("AccountDeletionSettings", () => {
  it("files a request once the word is typed exactly, then shows it pending", async () => {
    let stored: unknown = null;
    let release: () => void = () => undefined;
    service({
      [READ]: () => json(200, stored),
      [FILE]: () =>
        new Promise<Response>((resolve) => {
          release = () => {
            stored = { status: "pending", created_at: "2026-03-05T15:05:00Z" };
            resolve(json(201, stored));
          };
        }),
    });
    const user = userEvent.setup();
    renderSection();
    await user.click(await screen.findByRole("button", { name: "Delete Account" }));
    const dialog = screen.getByRole("alertdialog", { name: "Request Account Deletion" });
    const submit = within(dialog).getByRole("button", { name: "Submit Deletion Request" });
    const field = within(dialog).getByLabelText("Type DELETE to confirm");
    expect(field).toHaveAttribute("autocomplete", "off");
    for (const attempt of ["delete", "DELETE "]) {
      await user.clear(field);
      await user.type(field, attempt);
      expect(submit).toBeDisabled();
    }
    await user.clear(field);
    await user.type(field, "DELETE");
    await user.dblClick(submit);
    expect(within(dialog).getByRole("button", { name: "Submitting…" })).toBeDisabled();
    // Closing is refused while the request is on its way.
    await user.keyboard("{Escape}");
    expect(screen.getByRole("alertdialog")).toBeInTheDocument();
    release();

    expect(await screen.findByText("Your deletion request was submitted for administrator review.")).toBeInTheDocument();
    expect(await screen.findByText(/^Deletion requested .+\. Administrator review is pending\.$/)).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Deletion Request Pending" })).toBeDisabled();
    expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument();
    expect(sent.filter((key) => key === FILE)).toHaveLength(1);
  });

  it("keeps the dialog, the typed word and the service's message when the request is refused", async () => {
    service({
      [READ]: () => json(200, { status: "denied", created_at: "2026-03-05T15:05:00Z" }),
      [FILE]: () => json(409, { detail: "A deletion request for this account is already pending." }),
    });
    const user = userEvent.setup();
    renderSection();
    // A decided request counts as none: a new one can be filed.
    await user.click(await screen.findByRole("button", { name: "Delete Account" }));
    const dialog = screen.getByRole("alertdialog");
    await user.type(within(dialog).getByLabelText("Type DELETE to confirm"), "DELETE");
    await user.click(within(dialog).getByRole("button", { name: "Submit Deletion Request" }));
    expect(await within(dialog).findByText("A deletion request for this account is already pending.")).toBeInTheDocument();
    expect(within(dialog).getByLabelText("Type DELETE to confirm")).toHaveValue("DELETE");

    await user.click(within(dialog).getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).not.toBeInTheDocument());
    expect(screen.queryByText("A deletion request for this account is already pending.")).not.toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Delete Account" }));
    expect(within(screen.getByRole("alertdialog")).getByLabelText("Type DELETE to confirm")).toHaveValue("");
  });

  it("shows a failed read under the button", async () => {
    service({ [READ]: () => json(403, { detail: "Only the account owner can request the account’s deletion." }) });
    renderSection();
    expect(await screen.findByText("Only the account owner can request the account’s deletion.")).toBeInTheDocument();
  });
});
