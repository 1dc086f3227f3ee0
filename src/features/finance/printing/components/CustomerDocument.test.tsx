import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { installFakeShell } from "@/lib/desktop/testing";
import type { EstimateSnapshot, EstimateSnapshotLine } from "@/features/finance/api/financeRecords";
import { newEstimateDraft, newEstimateLine } from "@/features/finance/lib/estimateDraft";
import { CustomerDocument } from "./CustomerDocument";

const line = (fields: Partial<EstimateSnapshotLine>): EstimateSnapshotLine => ({
  ...newEstimateLine("material"),
  cost_cents: 0,
  missing_price: false,
  ...fields,
});

function snapshot(fields: Partial<EstimateSnapshot> = {}): EstimateSnapshot {
  const { expected_version: _version, ...draft } = newEstimateDraft();
  return {
    ...draft,
    title: "Porch",
    customer: "Rosa",
    lines: [
      line({ description: "Studs", quantity: "3", cost_cents: 1001, selling_cents: 1300 }),
      line({ description: "Nothing yet", quantity: "0", cost_cents: 500, selling_cents: 600 }),
      line({ description: "Blank", quantity: "", cost_cents: 500, selling_cents: 600 }),
    ],
    totals: { cost_cents: 2001, discount_cents: 0, overhead_cents: 0, subtotal_cents: 2500, tax_cents: 0, total_cents: 2500 },
    missing_lines: [],
    ...fields,
  } as EstimateSnapshot;
}

const rowCells = () =>
  screen
    .getAllByRole("row")
    .slice(1)
    .map((row) =>
      within(row)
        .getAllByRole("cell")
        .map((cell) => cell.textContent),
    );

afterEach(() => {
  delete window.__VELMORA_IPC__;
  document.body.innerHTML = "";
});

describe("customer document", () => {
  it("prints unit prices exactly and a dash where the quantity is zero, empty or no number; an unsaved estimate is EST-Preview", () => {
    render(<CustomerDocument estimate={{ kind: "estimate", status: "draft", snapshot: snapshot() }} inline />);
    expect(screen.getByRole("heading", { name: "Estimate EST-Preview" })).toBeInTheDocument();
    expect(rowCells()).toEqual([
      ["Studs", "3 each", "$3.34", "$10.01"],
      ["Nothing yet", "0 each", "—", "$5.00"],
      ["Blank", " each", "—", "$5.00"],
    ]);
    expect(within(screen.getByLabelText("Estimate Calculation")).getByText("Subtotal")).toBeInTheDocument();
  });

  it("shows an older snapshot at selling prices with the short total list", () => {
    const { overhead_enabled: _overhead, ...older } = snapshot();
    render(
      <CustomerDocument estimate={{ id: 3, kind: "change_order", status: "approved", snapshot: older as EstimateSnapshot }} />,
    );
    expect(screen.getByRole("heading", { name: "Change Order CO-3" })).toBeInTheDocument();
    expect(rowCells()[0]).toEqual(["Studs", "3 each", "$4.33", "$13.00"]);
    const totals = within(screen.getByLabelText("Estimate Calculation"));
    expect(totals.getAllByRole("term").map((term) => term.textContent)).toEqual(["Subtotal", "Tax", "Total"]);
  });

  it.each([
    ["https://cdn.example.test/logo.png", true],
    ["data:image/png;base64,iVBORw0KGgo=", true],
    ["http://cdn.example.test/logo.png", false],
    ["javascript:alert(1)", false],
  ])("draws the logo %s: %s", (url, drawn) => {
    render(<CustomerDocument estimate={{ id: 1, kind: "estimate", status: "draft", snapshot: snapshot({ logo_url: url }) }} />);
    expect(screen.queryByRole("img", { name: "Company Logo" }) !== null).toBe(drawn);
  });

  it("reports a desktop print failure with the fixed message and leaves no print root", async () => {
    installFakeShell(() => {
      throw "no printer";
    });
    render(<CustomerDocument estimate={{ id: 1, kind: "estimate", status: "draft", snapshot: snapshot() }} />);
    await userEvent.click(screen.getByRole("button", { name: "Print / Save PDF" }));
    expect(await screen.findByRole("status")).toHaveTextContent("The print dialog could not be opened.");
    expect(document.querySelector(".finance-print-root")).toBeNull();
    expect(screen.getByRole("button", { name: "Print / Save PDF" })).toBeEnabled();
  });
});
