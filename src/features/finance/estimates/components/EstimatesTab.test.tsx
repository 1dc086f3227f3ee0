import { act, configure, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { renderPage, PRODUCTS, type Sent } from "@/features/finance/testing/renderFinancePage";
import { estimate, snapshot, totals } from "@/features/finance/testing/estimateFixtures";

configure({ asyncUtilTimeout: 5000 });

const previews = (sent: Sent[]) => sent.filter((request) => request.path.endsWith("/estimates/preview"));

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("estimate editor", () => {
  it("calculates a new draft once per 300 ms pause, with stand-in words for blank texts, and shows the total", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const { sent } = renderPage({
      writes: { "POST /finance/businesses/2/estimates/preview": () => json(200, snapshot({ totals: totals(123456) })) },
    });
    await userEvent.click(await screen.findByRole("button", { name: "New Estimate" }));
    await act(async () => vi.advanceTimersByTime(400));
    expect(previews(sent)).toHaveLength(1);
    // Three edits in one moment (no time passes between them), then the pause.
    fireEvent.change(screen.getByRole("textbox", { name: "Estimate title" }), { target: { value: "P" } });
    fireEvent.change(screen.getByRole("textbox", { name: "Customer" }), { target: { value: "R" } });
    fireEvent.change(screen.getByRole("textbox", { name: "Line 1 description" }), { target: { value: "  " } });
    expect(previews(sent)).toHaveLength(1);
    await act(async () => vi.advanceTimersByTime(300));
    await waitFor(() => expect(previews(sent)).toHaveLength(2));
    const body = previews(sent)[1].body as { title: string; customer: string; lines: { description: string }[] };
    expect([body.title, body.customer, body.lines[0].description]).toEqual(["P", "R", "Line 1"]);
    expect(await within(screen.getByLabelText("Estimate Calculation")).findAllByText("$1,234.56")).toHaveLength(2);
  });

  it("aborts a calculation that a newer edit supersedes, and its late answer changes nothing", async () => {
    const pending: Array<{ signal: AbortSignal; answer: (response: Response) => void }> = [];
    renderPage({
      writes: {
        "POST /finance/businesses/2/estimates/preview": (_body, init) =>
          new Promise((resolve) => pending.push({ signal: init.signal as AbortSignal, answer: resolve })),
      },
    });
    await userEvent.click(await screen.findByRole("button", { name: "New Estimate" }));
    await waitFor(() => expect(pending).toHaveLength(1));
    await userEvent.type(screen.getByRole("textbox", { name: "Estimate title" }), "X");
    await waitFor(() => expect(pending).toHaveLength(2));
    expect(pending[0].signal.aborted).toBe(true);
    await act(async () => pending[1].answer(json(200, snapshot({ totals: totals(200) }))));
    await act(async () => pending[0].answer(json(200, snapshot({ totals: totals(999) }))));
    const calculation = await screen.findByLabelText("Estimate Calculation");
    expect(within(calculation).getAllByText("$2.00").length).toBeGreaterThan(0);
    expect(within(calculation).queryByText("$9.99")).toBeNull();
    expect(screen.queryByText("Updating Total…")).toBeNull();
  });

  it("opens a saved draft on its snapshot without calculating; the first edit calculates, a stale save keeps the draft", async () => {
    const { sent, writes } = renderPage({
      lists: { estimates: [estimate()] },
      writes: {
        "POST /finance/businesses/2/estimates/preview": () => json(200, snapshot({ totals: totals(777) })),
        "PUT /finance/businesses/2/estimates/4": () =>
          json(409, { detail: "This estimate was changed by someone else. Reload it and apply your changes again." }),
      },
    });
    await userEvent.click(await screen.findByRole("button", { name: /EST-4 · Porch/ }));
    expect(screen.getByRole("heading", { name: "Estimate EST-4" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Record customer approval" })).toBeInTheDocument();
    await new Promise((resolve) => setTimeout(resolve, 400));
    expect(previews(sent)).toHaveLength(0);
    const title = screen.getByRole("textbox", { name: "Estimate title" });
    await userEvent.type(title, " deck ");
    await waitFor(() => expect(previews(sent)).toHaveLength(1));
    expect(screen.getByText(/^Unsaved changes\. Save the draft/)).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Record customer approval" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("This estimate was changed by someone else.");
    const put = writes().find((request) => request.method === "PUT")!;
    expect((put.body as { title: string; expected_version: number }).title).toBe("Porch deck ");
    expect((put.body as { expected_version: number }).expected_version).toBe(2);
    expect(title).toHaveValue("Porch deck ");
    await userEvent.click(screen.getByRole("button", { name: "Back To Estimates" }));
    const question = screen.getByRole("dialog");
    expect(question).toHaveTextContent("Discard unsaved estimate changes?");
    await userEvent.click(within(question).getByRole("button", { name: "Cancel" }));
    expect(screen.getByRole("textbox", { name: "Estimate title" })).toHaveValue("Porch deck ");
  });

  it("shows an approved estimate frozen: no calculation, margin as markup, revision, change order and invoice", async () => {
    const approved = estimate({
      status: "approved",
      snapshot: snapshot({ profit_mode: "margin", profit_percent: "20", profit_enabled: true }),
    });
    const order = estimate({ id: 9, kind: "change_order", status: "approved", parent_id: 4 });
    const { sent } = renderPage({ lists: { estimates: [approved, order] } });
    await userEvent.click(await screen.findByRole("button", { name: /EST-4 · Porch/ }));
    expect(screen.getByText(/^Approved price snapshot\./)).toBeInTheDocument();
    expect(screen.getByRole("spinbutton", { name: "Profit %" })).toHaveValue(25);
    expect(screen.getByRole("textbox", { name: "Estimate title" })).toBeDisabled();
    expect(screen.getByRole("combobox", { name: "Project (optional)" })).toBeDisabled();
    for (const name of ["Create revision", "New change order", "Create invoice"])
      expect(screen.getByRole("button", { name })).toBeEnabled();
    expect(screen.queryByRole("button", { name: "Save" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "New change order" }));
    expect(screen.getByRole("heading", { name: "New change order for EST-4" })).toBeInTheDocument();
    expect(screen.getByRole("textbox", { name: "Estimate title" })).toHaveValue("Change order · Porch");
    expect(screen.getByRole("textbox", { name: "Line 1 description" })).toHaveValue("");
    await userEvent.click(screen.getByRole("button", { name: "Back To Estimates" }));
    await userEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: /Confirm|Yes|OK|Discard/ }));
    await userEvent.click(await screen.findByRole("button", { name: /CO-9 · Porch/ }));
    expect(screen.getByText(/from EST-4|Change Order CO-9/)).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "New change order" })).toBeNull();
    expect(previews(sent).length).toBeLessThanOrEqual(1);
  });

  it("switches a line to the estimate's strategy when its key changes, and resets the discount when its type changes", async () => {
    renderPage({ writes: { "POST /finance/businesses/2/estimates/preview": () => json(200, snapshot()) } });
    await userEvent.click(await screen.findByRole("button", { name: "New Estimate" }));
    await userEvent.click(screen.getByText("Supplier Tools"));
    const pricing = screen.getByRole("combobox", { name: "Line 1 pricing" });
    await userEvent.click(pricing);
    const product = `SL · ${PRODUCTS[3].sku} · $19.99`;
    await userEvent.click(within(screen.getByRole("listbox", { name: "Line 1 pricing" })).getByRole("option", { name: product }));
    expect(pricing).toHaveTextContent(product);
    expect(screen.getByRole("textbox", { name: "Line 1 specification key" })).toHaveValue("");
    await userEvent.type(screen.getByRole("textbox", { name: "Line 1 specification key" }), "K");
    expect(pricing).toHaveTextContent("Use Estimate Strategy");
    await userEvent.click(screen.getByText("More Pricing Options"));
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Discount Type" }), "fixed");
    await userEvent.type(screen.getByRole("spinbutton", { name: "Discount ($)" }), "5");
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Discount Type" }), "percent");
    expect(screen.getByRole("spinbutton", { name: "Discount (%)" })).toHaveValue(0);
  });

  it("lets a reader preview a saved estimate without any request", async () => {
    const { writes } = renderPage({ role: "member", lists: { estimates: [estimate()] } });
    await userEvent.click(await screen.findByRole("button", { name: /EST-4 · Porch/ }));
    await userEvent.click(screen.getByRole("button", { name: "Preview" }));
    const dialog = await screen.findByRole("dialog", { name: "Estimate Preview" });
    expect(within(dialog).getByRole("heading", { name: "Estimate EST-4" })).toBeInTheDocument();
    expect(within(dialog).getByText("$50.00")).toBeInTheDocument();
    expect(within(dialog).queryByText(/Unsaved Preview/)).toBeNull();
    expect(writes()).toHaveLength(0);
  });

  it("previews a saved draft: key order alone changes nothing, new prices mark it changed, missing prices refuse the preview", async () => {
    const saved = estimate();
    const reordered = Object.fromEntries(Object.entries(saved.snapshot).reverse());
    let answer: unknown = reordered;
    renderPage({
      lists: { estimates: [saved] },
      writes: { "POST /finance/businesses/2/estimates/preview": () => json(200, answer) },
    });
    await userEvent.click(await screen.findByRole("button", { name: /EST-4 · Porch/ }));
    await userEvent.click(screen.getByRole("button", { name: "Preview" }));
    let dialog = await screen.findByRole("dialog", { name: "Estimate Preview" });
    expect(within(dialog).queryByText(/Unsaved Preview/)).toBeNull();
    expect(screen.getByRole("button", { name: "Record customer approval" })).toBeInTheDocument();
    await userEvent.click(within(dialog).getByRole("button", { name: "Close" }));

    answer = snapshot({ totals: totals(12000) });
    await userEvent.click(screen.getByRole("button", { name: "Preview" }));
    dialog = await screen.findByRole("dialog", { name: "Estimate Preview" });
    expect(within(dialog).getByText("Unsaved Preview · Save the estimate to keep these changes.")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Record customer approval" })).toBeNull();
    await userEvent.click(within(dialog).getByRole("button", { name: "Close" }));

    answer = snapshot({ missing_lines: [{ line: 1 }] });
    await userEvent.click(screen.getByRole("button", { name: "Preview" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Resolve missing supplier prices before opening the print preview.",
    );
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("estimate list", () => {
  it("draws a business's 250 estimates a page at a time in the service's order, and keeps the pages drawn after one is opened", async () => {
    // Every fiftieth entry is a change order of the estimate before it.
    const many = Array.from({ length: 250 }, (_, index) => {
      const order = index % 50 === 49;
      return estimate({
        id: 1000 - index,
        kind: order ? "change_order" : "estimate",
        parent_id: order ? 1001 - index : null,
        snapshot: snapshot({ title: `Job ${index + 1}` }),
      });
    });
    renderPage({ lists: { estimates: many } });
    const rows = () => within(screen.getByRole("list")).getAllByRole("button");
    const more = await screen.findByRole("button", { name: "Show more (100 of 250)" });
    expect(rows()).toHaveLength(100);
    expect(rows()[99]).toHaveTextContent("CO-901 · Job 100Rosa · draft · from EST-902$100.00");
    await userEvent.click(more);
    expect(rows()).toHaveLength(200);
    await userEvent.click(screen.getByRole("button", { name: "Show more (200 of 250)" }));
    expect(rows()).toHaveLength(250);
    expect(screen.queryByRole("button", { name: /^Show more/ })).toBeNull();
    expect(rows().map((row) => Number(/Job (\d+)/.exec(row.textContent ?? "")![1]))).toEqual(
      Array.from({ length: 250 }, (_, index) => index + 1),
    );
    const last = rows()[249];
    expect(last).toHaveTextContent("CO-751 · Job 250Rosa · draft · from EST-752$100.00");

    await userEvent.click(last);
    expect(screen.getByRole("heading", { name: "Change Order CO-751" })).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Back To Estimates" }));
    expect(rows()).toHaveLength(250);
  });
});

describe("project choice", () => {
  // 300 projects of the business, and one of another business that is never offered.
  const PROJECTS = [
    ...Array.from({ length: 300 }, (_, index) => ({
      id: 100 + index,
      name: `Site ${String(index + 1).padStart(3, "0")}`,
      business_id: 2,
    })),
    { id: 9, name: "Site 999 elsewhere", business_id: 3 },
  ];
  const saves = (writes: () => Sent[]) => writes().filter((request) => !request.path.endsWith("/preview"));
  const savedProject = (writes: () => Sent[]) => (saves(writes).at(-1)?.body as { project_id: number | null }).project_id;

  it("offers No project and the business's 300 projects from a window of options; typing, keys and clicks choose", async () => {
    const { writes } = renderPage({
      projects: PROJECTS,
      writes: {
        "POST /finance/businesses/2/estimates/preview": () => json(200, snapshot()),
        "POST /finance/businesses/2/estimates": () => json(201, estimate()),
        "PUT /finance/businesses/2/estimates/4": () => json(200, estimate()),
      },
    });
    await userEvent.click(await screen.findByRole("button", { name: "New Estimate" }));
    const choice = screen.getByRole("combobox", { name: "Project (optional)" });
    expect(choice).toHaveTextContent("No project");
    expect(choice).not.toHaveAttribute("aria-required");
    const list = () => screen.getByRole("listbox", { name: "Project (optional)" });

    await userEvent.click(choice);
    const drawn = within(list()).getAllByRole("option");
    expect(drawn.slice(0, 3).map((option) => option.textContent)).toEqual(["No project", "Site 001", "Site 002"]);
    expect(drawn[0]).toHaveAttribute("aria-setsize", "301");
    expect(drawn.length).toBeGreaterThan(3);
    expect(drawn.length).toBeLessThan(60);
    await userEvent.keyboard("Site 275{Enter}");
    expect(choice).toHaveTextContent("Site 275");
    // The last option is the business's last project: the other business's is not offered.
    await userEvent.click(choice);
    await userEvent.keyboard("{End}{Enter}");
    expect(choice).toHaveTextContent("Site 300");
    await userEvent.click(choice);
    await userEvent.keyboard("{Home}");
    await userEvent.click(within(list()).getByRole("option", { name: "No project" }));
    expect(choice).toHaveTextContent("No project");
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(saves(writes)).toHaveLength(1));
    expect(savedProject(writes)).toBeNull();

    await screen.findByRole("heading", { name: "Estimate EST-4" });
    await userEvent.click(screen.getByRole("combobox", { name: "Project (optional)" }));
    await userEvent.click(within(list()).getByRole("option", { name: "Site 002" }));
    expect(screen.queryByRole("listbox")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(saves(writes)).toHaveLength(2));
    expect(savedProject(writes)).toBe(101);
  });
});
