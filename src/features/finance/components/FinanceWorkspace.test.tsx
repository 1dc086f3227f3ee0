import { act, configure, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json } from "@/test/fakeApi";
import { FinancePage } from "../FinancePage";

vi.mock("@/lib/desktop/httpTransport", () => ({
  desktopFetch: (url: string, init: RequestInit) => window.fetch(url, init),
}));

configure({ asyncUtilTimeout: 5000 });

const BUSINESSES = {
  businesses: [
    { id: 2, name: "North Shop", timezone: "America/Denver", logo_url: null, is_personal: false },
    { id: 3, name: "South Shop", timezone: "America/Phoenix", logo_url: null, is_personal: false },
  ],
  active_business_id: null,
  primary_business_id: null,
};

const SUPPLIERS = [
  { id: 1, name: "Summit Lumber", abbreviation: "SL" },
  { id: 2, name: "Ridge Hardware", abbreviation: "RH" },
];

const PRODUCTS = Array.from({ length: 250 }, (_, index) => ({
  id: index + 1,
  supplier_id: 1,
  sku: `SKU-${index}`,
  description: index === 3 ? "2x4 stud" : `Item ${index}`,
  unit: "each",
  equivalence_key: index === 7 ? "2X4-8" : null,
  price_cents: 1999,
  manual: index === 0,
  updated_at: "2026-01-01T00:00:00Z",
}));

const HISTORY = [
  { id: 9, kind: "payment_reversed", actor_id: "usr_1", estimate_id: null, invoice_id: 4, detail: { amount_cents: -5000, payment_event_id: 8, reason: "" }, created_at: "2026-01-02T00:00:00Z" },
  { id: 10, kind: "ledger_export", actor_id: "usr_1", estimate_id: 2, invoice_id: null, detail: { note: "<b>bold</b>" }, created_at: "2026-01-03T00:00:00Z" },
];

type Sent = { method: string; path: string; body: unknown };

function renderPage({ role = "admin", writes = {} as Record<string, (body: unknown) => Response | Promise<Response>> } = {}) {
  const sent: Sent[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    const method = init.method ?? "GET";
    const body = typeof init.body === "string" ? JSON.parse(init.body) : undefined;
    sent.push({ method, path, body });
    if (method !== "GET") return (await writes[`${method} ${path}`]?.(body)) ?? new Response(null, { status: 204 });
    if (path === "/businesses") return json(200, BUSINESSES);
    if (path === "/auth/me") return json(200, { id: "u1", email: "a@b.test", role, is_owner: role !== "admin" });
    const list = /^\/finance\/businesses\/(\d+)\/(\w+)$/.exec(path);
    if (list) return json(200, { suppliers: SUPPLIERS, products: PRODUCTS, history: HISTORY }[list[2]] ?? []);
    return json(404, { detail: "Not found" });
  });
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={queryClient}>
      <FinancePage />
    </QueryClientProvider>,
  );
  return { writes: () => sent.filter((request) => request.method !== "GET"), sent };
}

const openTool = async (label: string) => {
  await userEvent.click(await screen.findByRole("button", { name: /Tools/ }));
  await userEvent.click(screen.getByRole("menuitem", { name: label }));
};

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

  it("adds a supplier through the runner, drops a second action while one runs, and sets the notice that clears itself", async () => {
    let release: () => void = () => undefined;
    const { writes } = renderPage({
      writes: {
        "POST /finance/businesses/2/suppliers": () => new Promise((resolve) => (release = () => resolve(json(201, { id: 7, name: "New", abbreviation: "NW" })))),
      },
    });
    await openTool("Supplier Library");
    await userEvent.click(await screen.findByText("Add Or Edit Supplier"));
    await userEvent.type(screen.getByRole("textbox", { name: "Supplier name" }), "New");
    await userEvent.type(screen.getByRole("textbox", { name: "Abbreviation" }), "NW");
    await userEvent.click(screen.getByRole("button", { name: "Add supplier" }));
    fireEvent.submit(screen.getByRole("button", { name: "Add supplier" }).closest("form")!);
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
      writes: { "POST /finance/businesses/2/suppliers": () => json(403, { detail: "Only an administrator can change estimates and billing." }) },
    });
    await openTool("Supplier Library");
    await userEvent.click(await screen.findByText("Add Or Edit Supplier"));
    await userEvent.type(screen.getByRole("textbox", { name: "Supplier name" }), "Kept");
    await userEvent.type(screen.getByRole("textbox", { name: "Abbreviation" }), "KP");
    await userEvent.click(screen.getByRole("button", { name: "Add supplier" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Only an administrator can change estimates and billing.");
    expect(screen.getByRole("textbox", { name: "Supplier name" })).toHaveValue("Kept");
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
