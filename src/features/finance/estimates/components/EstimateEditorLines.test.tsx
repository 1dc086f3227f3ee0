import { configure, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { estimate, snapshot } from "@/features/finance/testing/estimateFixtures";
import { renderPage, type Sent } from "@/features/finance/testing/renderFinancePage";
import { newEstimateLine } from "@/features/finance/lib/estimateDraft";

configure({ asyncUtilTimeout: 5000 });

describe("a long estimate's lines", () => {
  const longEstimate = (count: number) =>
    estimate({
      snapshot: snapshot({
        lines: Array.from({ length: count }, (_, index) => ({
          ...newEstimateLine("material"),
          description: `Item ${index + 1}`,
          cost_cents: 0,
          missing_price: false,
        })),
      }),
    });
  const answers = {
    "POST /finance/businesses/2/estimates/preview": () => json(200, snapshot()),
    "PUT /finance/businesses/2/estimates/4": () => json(200, estimate()),
  };
  const savedLines = (writes: () => Sent[]) =>
    (writes().find((request) => request.method === "PUT")!.body as { lines: Record<string, unknown>[] }).lines;
  const numbers = (role: string, field: string) =>
    screen
      .getAllByRole(role, { name: new RegExp(`^Line \\d+ ${field}$`) })
      .map((control) => Number(/\d+/.exec(control.getAttribute("aria-label")!)![0]));
  const upTo = (count: number) => Array.from({ length: count }, (_, index) => index + 1);

  it("draws the table's lines a page at a time, a new line at once after them, and keeps every typed value", async () => {
    const { writes } = renderPage({ lists: { estimates: [longEstimate(150)] }, writes: answers });
    await userEvent.click(await screen.findByRole("button", { name: /EST-4 · Porch/ }));
    expect(numbers("textbox", "description")).toEqual(upTo(100));
    await userEvent.type(screen.getByRole("textbox", { name: "Line 3 description" }), " x");

    // A line added to the long estimate is drawn at once, after the row that draws the rest, and Tab reaches it.
    await userEvent.click(screen.getByRole("button", { name: "Add Line Item" }));
    expect(numbers("textbox", "description")).toEqual([...upTo(100), 151]);
    screen.getByRole("button", { name: "Show more (101 of 151)" }).focus();
    await userEvent.tab();
    expect(screen.getByRole("textbox", { name: "Line 151 description" })).toHaveFocus();
    await userEvent.keyboard("New");

    // A line removed above moves the added one up a place; it stays drawn with what was typed.
    await userEvent.click(screen.getByRole("button", { name: "Remove line 1" }));
    expect(screen.getByRole("textbox", { name: "Line 150 description" })).toHaveValue("New");
    expect(screen.getByRole("textbox", { name: "Line 2 description" })).toHaveValue("Item 3 x");
    await userEvent.click(screen.getByRole("button", { name: "Show more (101 of 150)" }));
    expect(screen.queryByRole("button", { name: /^Show more/ })).toBeNull();
    expect(numbers("textbox", "description")).toEqual(upTo(150));
    expect(screen.getByRole("textbox", { name: "Line 149 description" })).toHaveValue("Item 150");

    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(writes().some((request) => request.method === "PUT")).toBe(true));
    const lines = savedLines(writes);
    expect(lines.map((line) => line.description)).toEqual([
      "Item 2",
      "Item 3 x",
      ...Array.from({ length: 147 }, (_, index) => `Item ${index + 4}`),
      "New",
    ]);
  });

  it("offers each line's products from a window of options in Supplier Tools, its lines a page at a time", async () => {
    const { writes } = renderPage({ lists: { estimates: [longEstimate(150)] }, writes: answers });
    await userEvent.click(await screen.findByRole("button", { name: /EST-4 · Porch/ }));
    await userEvent.click(screen.getByText("Supplier Tools"));
    const tools = within(screen.getByText("Supplier Tools").closest("details")!);
    // 150 lines of 252 choices each (the two sources and 250 products): none drawn until a list opens.
    const nativeOptions = ["Lowest matching price per item", "One supplier"];
    const drawnOptions = () => tools.getAllByRole("option").map((option) => option.textContent);
    expect(numbers("combobox", "pricing")).toEqual(upTo(100));
    expect(drawnOptions()).toEqual(nativeOptions);
    await userEvent.click(screen.getByRole("button", { name: "Add Line Item" }));
    expect(numbers("combobox", "pricing")).toEqual([...upTo(100), 151]);
    await userEvent.click(tools.getByRole("button", { name: "Show more (101 of 151)" }));
    expect(numbers("combobox", "pricing")).toEqual(upTo(151));

    const pricing = screen.getByRole("combobox", { name: "Line 150 pricing" });
    await userEvent.click(pricing);
    const drawn = within(screen.getByRole("listbox", { name: "Line 150 pricing" })).getAllByRole("option");
    expect(drawn.slice(0, 3).map((option) => option.textContent)).toEqual([
      "Manual Price",
      "Use Estimate Strategy",
      "SL · SKU-0 · $19.99",
    ]);
    expect(drawn[0]).toHaveAttribute("aria-setsize", "252");
    expect(drawn.length).toBeLessThan(60);
    await userEvent.keyboard("{End}{Enter}");
    expect(pricing).toHaveTextContent("SL · SKU-249 · $19.99");
    expect(drawnOptions()).toEqual(nativeOptions);

    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(writes().some((request) => request.method === "PUT")).toBe(true));
    expect(savedLines(writes)[149]).toMatchObject({ kind: "material", source: "supplier", product_id: 250, unit_price: "19.99" });
    expect(savedLines(writes)[150]).toMatchObject({ source: "manual", product_id: null });
  });
});
