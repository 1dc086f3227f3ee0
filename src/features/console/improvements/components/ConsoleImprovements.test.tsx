import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import type { ConsoleImprovement } from "@/features/console/api/consoleRecords";
import { customer, fakeService, layOutScroller, renderAt } from "@/features/console/testSupport";
import { ConsoleImprovements } from "./ConsoleImprovements";

const improvement = (id: number, fields: Partial<ConsoleImprovement>): ConsoleImprovement => ({
  id,
  title: `Improvement ${id}`,
  description: null,
  customer_name: "Acme Roofing",
  submitter_email: "crew@acme.example",
  status: "new",
  feedback_type: "feature",
  priority: "high",
  related_module: "calendar",
  ...fields,
});

let list: ConsoleImprovement[];

beforeEach(() => {
  useAuthStore.setState({ token: "token" });
  layOutScroller();
  list = [
    improvement(1, { title: "Faster invoices", description: "Our <i>roofing</i> crews wait.\nEvery Friday." }),
    improvement(2, { title: "Week starts Monday", status: "in_progress", customer_name: "Peak Electric" }),
    improvement(3, { title: "Roof photos", status: "planned" }),
  ];
});
afterEach(() => vi.restoreAllMocks());

const cards = () => screen.queryAllByRole("article").map((card) => card.querySelector("h3")?.textContent);
const card = (title: string) => screen.getByRole("article", { name: title });

describe("ConsoleImprovements", () => {
  it("shows each card with its texts, filters by status and search, and says why nothing shows", async () => {
    const user = userEvent.setup({ delay: null });
    fakeService({ "GET /console/improvements": () => json(200, list) });
    renderAt("/console/improvements", <ConsoleImprovements />);
    await screen.findByRole("article", { name: "Faster invoices" });
    expect(cards()).toEqual(["Faster invoices", "Week starts Monday", "Roof photos"]);

    const first = card("Faster invoices");
    expect(within(first).getByText("Acme Roofing · crew@acme.example")).toBeInTheDocument();
    const description = within(first).getByText(/crews wait/);
    expect(description.textContent).toBe("Our <i>roofing</i> crews wait.\nEvery Friday.");
    expect(description.querySelector("i")).toBeNull();
    expect(description).toHaveClass("whitespace-pre-wrap");
    expect(within(first).getByText("feature · high · calendar")).toBeInTheDocument();
    expect(card("Roof photos").querySelector("p.whitespace-pre-wrap")).toBeNull();

    const filter = screen.getByRole("combobox", { name: "Filter status" });
    expect(
      within(filter)
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["All statuses", "New", "Planned", "In progress", "Complete"]);
    expect(
      within(screen.getByRole("combobox", { name: "Status for Week starts Monday" }))
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["New", "Planned", "In Progress", "Complete"]);
    expect(screen.getByRole("combobox", { name: "Status for Week starts Monday" })).toHaveValue("in_progress");

    await user.selectOptions(filter, "in_progress");
    expect(cards()).toEqual(["Week starts Monday"]);
    await user.selectOptions(filter, "");
    await user.type(screen.getByRole("searchbox", { name: "Search improvements" }), " ROOF");
    await waitFor(() => expect(cards()).toEqual(["Faster invoices", "Roof photos"]));
    await user.selectOptions(filter, "complete");
    expect(await screen.findByText("No matching improvements.")).toBeInTheDocument();
  });

  it("says when nothing was submitted or the list could not load", async () => {
    fakeService({ "GET /console/improvements": () => json(200, []) });
    const first = renderAt("/console/improvements", <ConsoleImprovements />);
    expect(await screen.findByText("No improvements submitted yet.")).toBeInTheDocument();
    first.unmount();
    vi.restoreAllMocks();
    layOutScroller();
    fakeService({ "GET /console/improvements": () => json(403, { detail: "Only VELMORA operators can do this." }) });
    renderAt("/console/improvements", <ConsoleImprovements />);
    expect(await screen.findByText("Improvements could not load.")).toBeInTheDocument();
  });

  it("changes a status at once, disabling every choice until the answer, and explains a refused change", async () => {
    const user = userEvent.setup({ delay: null });
    let release: (response: Response) => void = () => undefined;
    const sent = fakeService({
      "GET /console/improvements": () => json(200, list),
      "PATCH /console/improvements/3": () => new Promise<Response>((resolve) => (release = resolve)),
    });
    renderAt("/console/improvements", <ConsoleImprovements />);
    const choice = await screen.findByRole("combobox", { name: "Status for Roof photos" });
    await user.selectOptions(choice, "complete");
    await waitFor(() => expect(screen.getByRole("combobox", { name: "Status for Faster invoices" })).toBeDisabled());
    expect(choice).toHaveValue("planned");
    expect(sent.filter((request) => request.key.startsWith("PATCH"))).toEqual([
      { key: "PATCH /console/improvements/3", body: { status: "complete" } },
    ]);

    list = list.map((entry) => (entry.id === 3 ? { ...entry, status: "complete" } : entry));
    release(new Response(null, { status: 204 }));
    await waitFor(() => expect(screen.getByRole("combobox", { name: "Status for Roof photos" })).toHaveValue("complete"));
    expect(screen.getByRole("combobox", { name: "Status for Roof photos" })).toBeEnabled();

    sent.length = 0;
    vi.mocked(window.fetch).mockImplementation(async (_input, init = {}) =>
      init.method === "PATCH" ? json(500, { detail: "Broken." }) : json(200, list),
    );
    await user.selectOptions(screen.getByRole("combobox", { name: "Status for Faster invoices" }), "planned");
    expect(await screen.findByRole("alert")).toHaveTextContent("Status could not be updated. Please try again.");
    expect(screen.getByRole("combobox", { name: "Status for Faster invoices" })).toHaveValue("new");
  });

  it("deletes after the question, keeping the dialog on a refusal, and closes once both lists were read again", async () => {
    const user = userEvent.setup({ delay: null });
    let refuse = true;
    let customersRead = 0;
    fakeService({
      "GET /console/improvements": () => json(200, list),
      "GET /console/customers": () => {
        customersRead += 1;
        return json(200, [customer({ id: 1, name: "Acme Roofing" })]);
      },
      "DELETE /console/improvements/3": () => {
        if (refuse) return json(409, { detail: "This submission is locked." });
        list = list.filter((entry) => entry.id !== 3);
        return new Response(null, { status: 204 });
      },
    });
    const { client } = renderAt("/console/improvements", <ConsoleImprovements />);
    // The customers list is cached from another section, so its re-read is awaited too.
    await client.prefetchQuery({ queryKey: ["console-customers"], queryFn: () => [] });
    await user.click(within(await screen.findByRole("article", { name: "Roof photos" })).getByRole("button", { name: "Delete" }));
    const dialog = screen.getByRole("dialog", { name: "Delete Improvement" });
    expect(dialog).toHaveAttribute("aria-modal", "true");
    expect(dialog).toHaveTextContent(
      "Permanently delete “Roof photos”? This removes only this Console submission and cannot be undone.",
    );
    expect(within(dialog).getByText("Roof photos", { selector: "strong" })).toBeInTheDocument();

    await user.click(within(dialog).getByRole("button", { name: "Delete “Roof photos”" }));
    expect(await within(dialog).findByRole("alert")).toHaveTextContent("This submission is locked.");
    refuse = false;
    await user.click(within(dialog).getByRole("button", { name: "Delete “Roof photos”" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).not.toBeInTheDocument());
    expect(cards()).toEqual(["Faster invoices", "Week starts Monday"]);
    expect(client.getQueryState(["console-customers"])?.isInvalidated).toBe(true);
    expect(customersRead).toBe(0);
  });

  it("disables the dialog's buttons while the deletion runs", async () => {
    const user = userEvent.setup({ delay: null });
    fakeService({
      "GET /console/improvements": () => json(200, list),
      "DELETE /console/improvements/1": () => new Promise<Response>(() => undefined),
    });
    renderAt("/console/improvements", <ConsoleImprovements />);
    await user.click(
      within(await screen.findByRole("article", { name: "Faster invoices" })).getByRole("button", { name: "Delete" }),
    );
    const dialog = screen.getByRole("dialog", { name: "Delete Improvement" });
    await user.click(within(dialog).getByRole("button", { name: "Delete “Faster invoices”" }));
    expect(await within(dialog).findByRole("button", { name: "Deleting…" })).toBeDisabled();
    expect(within(dialog).getByRole("button", { name: "Cancel" })).toBeDisabled();
    expect(within(dialog).getByRole("button", { name: "Close" })).toBeDisabled();
    await user.keyboard("{Escape}");
    expect(screen.getByRole("dialog")).toBeInTheDocument();
  });
});
