import { act, configure, fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { openTool, renderPage, SUPPLIERS } from "@/features/finance/testing/renderFinancePage";

configure({ asyncUtilTimeout: 5000 });

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("FinanceWorkspace", () => {
  it("shows the first business when none is active, and the tabs with their headings", async () => {
    renderPage();
    expect(await screen.findByRole("navigation", { name: "Estimating workspace" })).toBeInTheDocument();
    expect(screen.getByRole("combobox", { name: "Workspace" })).toHaveValue("2");
    await userEvent.click(screen.getByRole("button", { name: "Invoices" }));
    expect(screen.getByRole("button", { name: "Invoices" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("heading", { name: "Invoices" })).toBeInTheDocument();
  });

  it("closes the tools menu on Escape and on a press outside", async () => {
    renderPage();
    const tools = await screen.findByRole("button", { name: /Tools/ });
    await userEvent.click(tools);
    await userEvent.keyboard("{Escape}");
    expect(screen.queryByRole("menu")).toBeNull();
    await userEvent.click(tools);
    fireEvent.pointerDown(document.body);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("lists the audit history, unknown kinds as JSON text and known kinds with labelled details", async () => {
    renderPage();
    await openTool("Audit History");
    expect(await screen.findByText("ledger export")).toBeInTheDocument();
    expect(document.querySelector("pre")?.textContent).toContain('"note": "<b>bold</b>"');
    expect(document.querySelector("pre b")).toBeNull();
    expect(screen.getByText("$50.00")).toBeInTheDocument();
    expect(screen.getByText("Payment #8")).toBeInTheDocument();
    expect(screen.getByText("Not Provided")).toBeInTheDocument();
  });

  it("searches the price list and shows at most 100 rows with the full count", async () => {
    renderPage();
    await openTool("Supplier Library");
    expect(await screen.findByText("250 matching products. Showing the first 100.")).toBeInTheDocument();
    const table = screen.getAllByRole("table").at(-1)!;
    expect(within(table).getAllByRole("row")).toHaveLength(101);
    await userEvent.type(screen.getByRole("textbox", { name: "Search materials, SKU or specification" }), "2x4");
    expect(screen.getByText("2 matching products. Showing the first 100.")).toBeInTheDocument();
  });

  it("adds a supplier through its write, drops a second write while one runs, and sets the notice that clears itself", async () => {
    let release: () => void = () => undefined;
    const { writes } = renderPage({
      writes: {
        "POST /finance/businesses/2/suppliers": () =>
          new Promise((resolve) => (release = () => resolve(json(201, { id: 7, name: "New", abbreviation: "NW" })))),
      },
    });
    await openTool("Supplier Library");
    await userEvent.click(await screen.findByText("Add Or Edit Supplier"));
    await userEvent.type(screen.getByRole("textbox", { name: "Supplier name" }), "New");
    await userEvent.type(screen.getByRole("textbox", { name: "Abbreviation" }), "NW");
    await userEvent.click(screen.getByRole("button", { name: "Add supplier" }));
    fireEvent.submit(screen.getByRole("button", { name: "Adding…" }).closest("form")!);
    expect(writes()).toHaveLength(1);
    vi.useFakeTimers({ shouldAdvanceTime: true });
    await act(async () => release());
    expect(await screen.findByText("Supplier created.")).toBeInTheDocument();
    expect(screen.getByRole("textbox", { name: "Supplier name" })).toHaveValue("");
    await act(async () => vi.advanceTimersByTime(4_400));
    expect(screen.getByText("Supplier created.")).toBeInTheDocument();
    await act(async () => vi.advanceTimersByTime(200));
    expect(screen.queryByText("Supplier created.")).toBeNull();
  });

  it("keeps what was typed after a refused action and shows the service's message", async () => {
    renderPage({
      writes: {
        "POST /finance/businesses/2/suppliers": () =>
          json(403, { detail: "Only an administrator can change estimates and billing." }),
      },
    });
    await openTool("Supplier Library");
    await userEvent.click(await screen.findByText("Add Or Edit Supplier"));
    await userEvent.type(screen.getByRole("textbox", { name: "Supplier name" }), "Kept");
    await userEvent.type(screen.getByRole("textbox", { name: "Abbreviation" }), "KP");
    await userEvent.click(screen.getByRole("button", { name: "Add supplier" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Only an administrator can change estimates and billing.");
    expect(screen.getByRole("textbox", { name: "Supplier name" })).toHaveValue("Kept");
  });

  it("opens a product's values in the manual product form, saves them by PATCH, and Cancel edit returns to a blank new product", async () => {
    const { writes } = renderPage();
    await openTool("Supplier Library");
    await screen.findByText("250 matching products. Showing the first 100.");
    await userEvent.click(screen.getAllByRole("button", { name: "Edit" })[3]);
    expect(screen.getByRole("heading", { name: "Edit product" })).toBeInTheDocument();
    expect(screen.getByRole("textbox", { name: "description" })).toHaveValue("2x4 stud");
    const price = screen.getByRole("spinbutton", { name: "unit price" });
    expect(price).toHaveValue(19.99);
    await userEvent.clear(price);
    await userEvent.type(price, "21.5");
    await userEvent.click(screen.getByRole("button", { name: "Save manual product" }));
    expect(await screen.findByText("Manual product price saved and protected from imports.")).toBeInTheDocument();
    expect(writes()).toEqual([
      {
        method: "PATCH",
        path: "/finance/businesses/2/products/4",
        body: { sku: "SKU-3", description: "2x4 stud", unit: "each", equivalence_key: "", unit_price: "21.5" },
      },
    ]);
    expect(screen.getByText("Add Manual Product")).toBeInTheDocument();

    await userEvent.click(screen.getAllByRole("button", { name: "Edit" })[7]);
    expect(screen.getByRole("textbox", { name: "equivalence key" })).toHaveValue("2X4-8");
    await userEvent.click(screen.getByRole("button", { name: "Cancel edit" }));
    expect(screen.getByRole("heading", { name: "Add manual product" })).toBeInTheDocument();
    expect(screen.getByRole("textbox", { name: "sku" })).toHaveValue("");
    expect(screen.getByRole("textbox", { name: "unit" })).toHaveValue("each");
  });

  it("refuses a price file above 5 MB without a request", async () => {
    const { writes } = renderPage();
    await openTool("Supplier Library");
    await userEvent.click(await screen.findByText("Import Supplier Prices"));
    const big = new File(["x"], "big.csv", { type: "text/csv" });
    Object.defineProperty(big, "size", { value: 5_000_001 });
    await userEvent.upload(screen.getByLabelText("Upload CSV / XLSX (5 MB maximum)"), big);
    expect(await screen.findByRole("alert")).toHaveTextContent("File must be at most 5 MB.");
    expect(writes()).toHaveLength(0);
  });

  it("shows a reader every list but no edit control", async () => {
    renderPage({ role: "member" });
    expect(await screen.findByText("Read-only access. An administrator manages estimates and billing.")).toBeInTheDocument();
    await openTool("Supplier Library");
    await screen.findByText("250 matching products. Showing the first 100.");
    for (const name of ["Delete Supplier", "Edit"]) expect(screen.queryByRole("button", { name })).toBeNull();
    expect(screen.queryByText("Add Or Edit Supplier")).toBeNull();
    expect(screen.queryByText("Import Supplier Prices")).toBeNull();
  });

  it("discards the open tool and its forms when another business is picked", async () => {
    renderPage();
    await openTool("Supplier Library");
    await userEvent.click(await screen.findByText("Add Or Edit Supplier"));
    await userEvent.type(screen.getByRole("textbox", { name: "Supplier name" }), "Draft");
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "Workspace" }), "3");
    await waitFor(() => expect(screen.getByRole("button", { name: "Estimates" })).toHaveAttribute("aria-pressed", "true"));
    expect(screen.queryByRole("textbox", { name: "Supplier name" })).toBeNull();
  });
});

describe("supplier deletion dialog", () => {
  const openDeletion = async () => {
    await openTool("Supplier Library");
    await userEvent.click(await screen.findByRole("button", { name: "Delete Supplier" }));
    return screen.getByRole("dialog", { name: "Are You Sure?" });
  };

  it("names the supplier, sends nothing on Cancel, and keeps the dialog open with the service's refusal inside it and on the banner", async () => {
    const { writes } = renderPage({
      writes: { "DELETE /finance/businesses/2/suppliers/1": () => json(409, { detail: "Supplier is in use." }) },
    });
    let dialog = await openDeletion();
    expect(dialog).toHaveTextContent(
      "Delete Summit Lumber and its price list from Supplier Library? Existing estimates, invoices, and history will be kept.",
    );
    await userEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(writes()).toHaveLength(0);
    dialog = await openDeletion();
    await userEvent.click(within(dialog).getByRole("button", { name: "Delete Supplier" }));
    expect(await within(dialog).findByRole("alert")).toHaveTextContent("Supplier is in use.");
    expect(
      screen.getAllByRole("alert").some((alert) => !dialog.contains(alert) && alert.textContent === "Supplier is in use."),
    ).toBe(true);
    expect(screen.getByRole("dialog", { name: "Are You Sure?" })).toBeInTheDocument();
    expect(writes()).toEqual([{ method: "DELETE", path: "/finance/businesses/2/suppliers/1", body: undefined }]);
  });

  it("closes after a deletion, selects the first remaining supplier, and drops the price list when none is left", async () => {
    let suppliers = [...SUPPLIERS];
    const remove = (id: number) => () => {
      suppliers = suppliers.filter((supplier) => supplier.id !== id);
      return new Response(null, { status: 204 });
    };
    renderPage({
      lists: { suppliers: () => suppliers },
      writes: { "DELETE /finance/businesses/2/suppliers/1": remove(1), "DELETE /finance/businesses/2/suppliers/2": remove(2) },
    });
    await userEvent.click(within(await openDeletion()).getByRole("button", { name: "Delete Supplier" }));
    expect(await screen.findByText("Supplier deleted. Existing estimates, invoices, and history were kept.")).toBeInTheDocument();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(await screen.findByRole("heading", { name: "Ridge Hardware price list" })).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Delete Supplier" }));
    await userEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Delete Supplier" }));
    await waitFor(() => expect(screen.queryByRole("heading", { name: /price list$/ })).toBeNull());
    expect(screen.queryByRole("button", { name: "Delete Supplier" })).toBeNull();
  });
});
