import { useState } from "react";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { CalendarMultiSelect, multiSelectSummary, toggleMultiSelectValue } from "./CalendarMultiSelect";

// A business's worth of projects: "Project 0000" … "Project 1999".
const OPTIONS = Array.from({ length: 2000 }, (_, index) => ({
  value: String(index),
  label: `Project ${String(index).padStart(4, "0")}`,
}));

function Harness({
  initial = null,
  onChange = () => {},
}: {
  initial?: string[] | null;
  onChange?: (value: string[] | null) => void;
}) {
  const [value, setValue] = useState<string[] | null>(initial);
  return (
    <CalendarMultiSelect
      label="Projects"
      allLabel="All Projects"
      options={OPTIONS}
      value={value}
      onChange={(next) => {
        onChange(next);
        setValue(next);
      }}
    />
  );
}

const choices = () => screen.getByRole("group", { name: "Projects choices" });

describe("calendar multi-select", () => {
  it.each([
    { value: null, summary: "All Projects" },
    { value: [], summary: "None" },
    { value: ["gone"], summary: "None" },
    { value: ["7", "gone"], summary: "Project 0007" },
    { value: ["7", "8"], summary: "2 selected" },
  ])("sums up $value as $summary", ({ value, summary }) => {
    expect(multiSelectSummary("All Projects", OPTIONS, value)).toBe(summary);
  });

  it("ticks a row starting from every option when all are chosen", () => {
    const few = OPTIONS.slice(0, 3);
    expect(toggleMultiSelectValue(few, null, "1")).toEqual(["0", "2"]);
    expect(toggleMultiSelectValue(few, ["2"], "0")).toEqual(["2", "0"]);
  });

  it("draws a window of a long list while open, with Select All and Clear", async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness initial={["1"]} onChange={onChange} />);
    expect(screen.queryAllByRole("checkbox")).toHaveLength(0);

    await user.click(screen.getByRole("button", { name: "Projects: Project 0001" }));
    const drawn = within(choices()).getAllByRole("checkbox");
    expect(drawn.length).toBeGreaterThan(5);
    expect(drawn.length).toBeLessThan(60);
    expect(within(choices()).getByRole("checkbox", { name: "Project 0001" })).toBeChecked();
    expect(within(choices()).getByRole("checkbox", { name: "Project 0000" })).not.toBeChecked();

    await user.click(within(choices()).getByRole("button", { name: "Select All" }));
    expect(onChange).toHaveBeenLastCalledWith(null);
    expect(
      within(choices())
        .getAllByRole("checkbox")
        .every((box) => (box as HTMLInputElement).checked),
    ).toBe(true);
    await user.click(within(choices()).getByRole("checkbox", { name: "Project 0002" }));
    expect(onChange).toHaveBeenLastCalledWith(OPTIONS.map((option) => option.value).filter((value) => value !== "2"));
    expect(screen.getByRole("button", { name: "Projects: 1999 selected" })).toBeInTheDocument();

    await user.click(within(choices()).getByRole("button", { name: "Clear" }));
    expect(screen.getByRole("button", { name: "Projects: None" })).toBeInTheDocument();
  });

  it("reaches rows beyond the drawn ones with Tab and back with Shift+Tab", async () => {
    const user = userEvent.setup();
    render(<Harness />);
    await user.click(screen.getByRole("button", { name: "Projects: All Projects" }));
    const drawn = within(choices()).getAllByRole("checkbox");
    const last = drawn.at(-1)!;
    const lastName = OPTIONS[drawn.length - 1].label;
    const beyond = OPTIONS[drawn.length].label;
    expect(last).toHaveAccessibleName(lastName);
    expect(within(choices()).queryByRole("checkbox", { name: beyond })).toBeNull();

    last.focus();
    await user.tab();
    expect(document.activeElement).toBe(within(choices()).getByRole("checkbox", { name: beyond }));
    await user.keyboard(" ");
    expect(screen.getByRole("button", { name: "Projects: 1999 selected" })).toBeInTheDocument();
    await user.tab({ shift: true });
    expect(document.activeElement).toHaveAccessibleName(lastName);

    // Escape closes the list and gives the focus back to the button.
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("group", { name: "Projects choices" })).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Projects: 1999 selected" }));
  });
});
