import { useState } from "react";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { formatChecklist, SelectionToolbar, type CopyAction, type SelectionToolbarProps } from "./copyForAi";

describe("formatChecklist", () => {
  const items = [
    { title: "  Oil change ", checked: false },
    { title: "", checked: true },
    { title: "Filters", checked: true },
    { title: "   " },
    { title: "Belts" },
  ];

  it.each([
    ["no heading", "", "☐ Oil change\n☑ Filters\n☐ Belts"],
    ["a heading", "  Truck 12 service ", "Truck 12 service\n\n☐ Oil change\n☑ Filters\n☐ Belts"],
  ])("with %s lists the titled items with their boxes", (_label, heading, expected) => {
    expect(formatChecklist(heading, items)).toBe(expected);
  });

  it.each([
    ["the heading alone", "Punch list", "Punch list"],
    ["empty text", " ", ""],
  ])("without titled items gives %s", (_label, heading, expected) => {
    expect(formatChecklist(heading, [{ title: " ", checked: true }])).toBe(expected);
    expect(formatChecklist(heading, [])).toBe(expected);
  });
});

function toolbar(overrides: Partial<SelectionToolbarProps> = {}) {
  const props: SelectionToolbarProps = {
    enabled: false,
    selectedCount: 0,
    totalCount: 5,
    onToggleEnabled: vi.fn(),
    onSelectAll: vi.fn(),
    onClear: vi.fn(),
    copyActions: [{ label: "Copy Selected", disabled: false, onCopy: vi.fn() }],
    ...overrides,
  };
  render(<SelectionToolbar {...props} />);
  return props;
}

describe("SelectionToolbar states", () => {
  it.each([
    // enabled, selected, total, select-all title, clear title
    [false, 0, 5, "Turn on Selection Mode first", "No selected items to clear"],
    [false, 2, 5, "Turn on Selection Mode first", "Clear selected items"],
    [true, 0, 0, "No items to select", "No selected items to clear"],
    [true, 3, 5, "Select all visible items", "Clear selected items"],
  ])("mode %s with %i of %i selected", (enabled, selectedCount, totalCount, selectAllTitle, clearTitle) => {
    toolbar({ enabled, selectedCount, totalCount });
    const selectAll = screen.getByRole("button", { name: "Select All" });
    const clear = screen.getByRole("button", { name: "Clear" });
    expect(selectAll).toHaveAttribute("title", selectAllTitle);
    expect(selectAll).toHaveProperty("disabled", selectAllTitle !== "Select all visible items");
    expect(clear).toHaveAttribute("title", clearTitle);
    expect(clear).toHaveProperty("disabled", clearTitle === "No selected items to clear");
    if (enabled) expect(screen.getByText(`${selectedCount} selected`)).toBeInTheDocument();
    else expect(screen.queryByText(/selected$/)).toBeNull();
  });

  it("draws Selection Mode as the primary control only while it is on", () => {
    toolbar({ enabled: true });
    const mode = screen.getByRole("button", { name: "Selection Mode" });
    expect(mode).toHaveAttribute("data-header-variant", "primary");
    expect(mode).toHaveAttribute("aria-pressed", "true");
  });

  it("disables Copy when no action can copy", () => {
    toolbar({ copyActions: [{ label: "Copy Selected", disabled: true, onCopy: vi.fn() }] });
    const copy = screen.getByRole("button", { name: "Copy" });
    expect(copy).toBeDisabled();
    expect(copy).toHaveAttribute("title", "Nothing available to copy");
    expect(copy).toHaveAttribute("data-header-variant", "primary");
  });
});

/** A page's list with selection and copy, as pages wire the toolbar. */
function TaskList({ copied }: { copied: (text: string) => void }) {
  const tasks = ["Frame walls", "Hang doors", "Paint trim"];
  const [enabled, setEnabled] = useState(false);
  const [selected, setSelected] = useState<string[]>([]);
  const chosen = selected.length > 0 ? selected : tasks;
  const actions: CopyAction[] = [
    { label: "Copy Selected", disabled: false, onCopy: () => copied(chosen.join("\n")) },
    {
      label: "Copy Checklist",
      disabled: false,
      onCopy: () =>
        copied(
          formatChecklist(
            "",
            chosen.map((title) => ({ title })),
          ),
        ),
    },
    { label: "Copy for AI", disabled: true, onCopy: () => copied("never") },
  ];
  return (
    <SelectionToolbar
      enabled={enabled}
      selectedCount={selected.length}
      totalCount={tasks.length}
      onToggleEnabled={() => setEnabled((on) => !on)}
      onSelectAll={() => setSelected(tasks)}
      onClear={() => setSelected([])}
      copyActions={actions}
    />
  );
}

describe("SelectionToolbar in use", () => {
  it("selects everything, copies through the menu and closes the menu on choosing", async () => {
    const user = userEvent.setup();
    const copied = vi.fn();
    const { container } = render(<TaskList copied={copied} />);

    await user.click(screen.getByRole("button", { name: "Selection Mode" }));
    await user.click(screen.getByRole("button", { name: "Select All" }));
    expect(screen.getByText("3 selected")).toBeInTheDocument();

    const copy = screen.getByRole("button", { name: "Copy" });
    await user.click(copy);
    expect(copy).toHaveAttribute("aria-expanded", "true");
    const menu = container.querySelector<HTMLElement>("[data-header-menu]")!;
    const entries = within(menu).getAllByRole("button");
    expect(entries.map((entry) => entry.textContent)).toEqual(["Copy Selected", "Copy Checklist", "Copy for AI"]);
    expect(within(menu).getByRole("button", { name: "Copy for AI" })).toBeDisabled();

    await user.click(within(menu).getByRole("button", { name: "Copy Checklist" }));
    expect(copied).toHaveBeenCalledWith("☐ Frame walls\n☐ Hang doors\n☐ Paint trim");
    expect(copy).toHaveAttribute("aria-expanded", "false");
    expect(container.querySelector("[data-header-menu]")).toBeNull();

    await user.click(screen.getByRole("button", { name: "Clear" }));
    expect(screen.getByText("0 selected")).toBeInTheDocument();
  });

  it("closes the menu only through the Copy button or a choice", async () => {
    const user = userEvent.setup();
    const { container } = render(<TaskList copied={vi.fn()} />);
    const copy = screen.getByRole("button", { name: "Copy" });
    await user.click(copy);
    await user.click(document.body);
    expect(container.querySelector("[data-header-menu]")).not.toBeNull();
    await user.click(copy);
    expect(container.querySelector("[data-header-menu]")).toBeNull();
  });
});
