import { describe, expect, it, vi } from "vitest";
import { fireEvent, render, screen, within } from "@testing-library/react";
import type { EstimateSnapshotLine } from "@/features/finance/api/financeRecords";
import { workSnapshot } from "@/features/finance/testing/invoiceFixtures";
import { newEstimateLine } from "@/features/finance/lib/estimateDraft";
import { PurchaseListsSection } from "./PurchaseLists";

const copied = vi.hoisted(() => vi.fn(async (_text: string) => undefined));
vi.mock("@/lib/copyText", () => ({ copyText: copied }));

function material(index: number, supplier_name?: string): EstimateSnapshotLine {
  return {
    ...newEstimateLine("material"),
    description: `Board ${index}`,
    quantity: "2",
    unit: "each",
    cost_cents: 100,
    missing_price: false,
    supplier_name,
    sku: `SKU-${index}`,
  };
}

// 230 lines from one supplier, 20 unpriced ones and a labor line, which is not bought.
const lines = [
  ...Array.from({ length: 230 }, (_, index) => material(index + 1, "Lumber Co")),
  ...Array.from({ length: 20 }, (_, index) => material(index + 231)),
  { ...newEstimateLine("labor"), description: "Crew", quantity: "1", cost_cents: 5000, missing_price: false },
];

const group = (name: RegExp) => screen.getByRole("heading", { name }).closest("section") as HTMLElement;

describe("PurchaseListsSection", () => {
  it("draws nothing while closed, then each supplier's lines a page at a time, and copies them all", () => {
    const { container } = render(<PurchaseListsSection snapshot={workSnapshot(28000, { lines })} />);
    expect(container.querySelectorAll("li")).toHaveLength(0);

    const details = container.querySelector("details") as HTMLDetailsElement;
    details.open = true;
    fireEvent(details, new Event("toggle"));

    const lumber = group(/^Lumber Co · /);
    expect(within(lumber).getAllByRole("listitem")).toHaveLength(100);
    expect(within(lumber).getAllByRole("listitem")[0]).toHaveTextContent("2 each · Board 1 · SKU SKU-1 · $1.00");
    const unassigned = group(/^Manual \/ unassigned · /);
    expect(within(unassigned).getAllByRole("listitem")).toHaveLength(20);
    expect(within(unassigned).queryByRole("button", { name: /Show more/ })).toBeNull();

    fireEvent.click(within(lumber).getByRole("button", { name: "Show more (100 of 230)" }));
    fireEvent.click(within(lumber).getByRole("button", { name: "Show more (200 of 230)" }));
    const drawn = within(lumber).getAllByRole("listitem");
    expect(drawn).toHaveLength(230);
    expect(drawn[229]).toHaveTextContent("Board 230");
    expect(within(lumber).queryByRole("button", { name: /Show more/ })).toBeNull();

    details.open = false;
    fireEvent(details, new Event("toggle"));
    expect(container.querySelectorAll("li")).toHaveLength(0);
    details.open = true;
    fireEvent(details, new Event("toggle"));
    fireEvent.click(screen.getByRole("button", { name: "Copy purchase lists" }));
    const text = copied.mock.calls[0][0];
    expect(text.split("\n")).toHaveLength(1 + 230 + 1 + 1 + 20);
    expect(text).toContain("2 each | SKU-230 | Board 230 | $1.00");
  });
});
