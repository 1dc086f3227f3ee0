import { useState } from "react";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { WindowedSelect, type WindowedSelectSection } from "./WindowedSelect";

// "All", then three groups of 2,000 options each: "Alder 0000" … "Cedar 1999".
const GROUPS = ["Alder", "Birch", "Cedar"];
const SECTIONS: WindowedSelectSection[] = [
  { key: "all", label: null, options: [{ value: "", label: "All" }] },
  ...GROUPS.map((group) => ({
    key: group,
    label: `${group} group`,
    options: Array.from({ length: 2000 }, (_, index) => {
      const label = `${group} ${String(index).padStart(4, "0")}`;
      return { value: label, label };
    }),
  })),
];

function Harness({ initial = "", onChange = () => {} }: { initial?: string; onChange?: (value: string) => void }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <WindowedSelect
        label="Project selector"
        value={value}
        sections={SECTIONS}
        onChange={(next) => {
          onChange(next);
          setValue(next);
        }}
      />
      <button type="button">Elsewhere</button>
    </>
  );
}

const combobox = () => screen.getByRole("combobox", { name: "Project selector" });
/** The option the combobox points at while its list is open. */
const activeOption = () => document.getElementById(combobox().getAttribute("aria-activedescendant") ?? "");

describe("windowed select", () => {
  it("holds no option while closed and a window of a grown list when open, the chosen one shown and selected", async () => {
    const user = userEvent.setup();
    render(<Harness initial="Birch 1500" />);
    expect(combobox()).toHaveTextContent("Birch 1500");
    expect(combobox()).toHaveAttribute("aria-expanded", "false");
    expect(screen.queryAllByRole("option")).toHaveLength(0);

    await user.click(combobox());
    const list = screen.getByRole("listbox", { name: "Project selector" });
    const drawn = within(list).getAllByRole("option");
    expect(drawn.length).toBeLessThan(60);
    const chosen = within(list).getByRole("option", { name: "Birch 1500", selected: true });
    expect(activeOption()).toBe(chosen);
    expect(chosen.closest('[role="group"]')).toHaveAccessibleName("Birch group");
    expect(chosen).toHaveAttribute("aria-posinset", "1501");
    expect(chosen).toHaveAttribute("aria-setsize", "2000");
  });

  it("reaches every choice from the keyboard", async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness onChange={onChange} />);
    combobox().focus();

    await user.keyboard("{ArrowDown}");
    expect(combobox()).toHaveAttribute("aria-expanded", "true");
    expect(activeOption()).toHaveTextContent(/^All$/);
    await user.keyboard("{ArrowDown}{ArrowDown}");
    expect(activeOption()).toHaveTextContent("Alder 0001");
    await user.keyboard("{PageDown}");
    expect(activeOption()).toHaveTextContent("Alder 0009");
    await user.keyboard("{End}");
    expect(activeOption()).toHaveTextContent("Cedar 1999");
    await user.keyboard("{Enter}");
    expect(onChange).toHaveBeenLastCalledWith("Cedar 1999");
    expect(combobox()).toHaveTextContent("Cedar 1999");
    expect(screen.queryByRole("listbox")).toBeNull();

    // Typing jumps to the first option the text starts; a group's first option follows its heading.
    await user.keyboard("birch 1");
    expect(activeOption()).toHaveTextContent("Birch 1000");
    await user.keyboard("{ArrowUp}");
    expect(activeOption()).toHaveTextContent("Birch 0999");
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(combobox()).toHaveTextContent("Cedar 1999");

    await user.keyboard("{Home}");
    expect(activeOption()).toHaveTextContent(/^All$/);
    await user.keyboard("{ArrowDown}{ArrowUp}{ArrowUp} ");
    expect(onChange).toHaveBeenLastCalledWith("");
    expect(onChange).toHaveBeenCalledTimes(2);
  });

  it("keeps Escape from what surrounds it while open (a dialog stays open) and lets it through while closed", async () => {
    const user = userEvent.setup();
    render(
      <div data-testid="around">
        <Harness />
      </div>,
    );
    const seen = vi.fn();
    screen.getByTestId("around").addEventListener("keydown", (event) => event.key === "Escape" && seen());
    await user.click(combobox());
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(combobox()).toHaveFocus();
    expect(seen).not.toHaveBeenCalled();
    await user.keyboard("{Escape}");
    expect(seen).toHaveBeenCalledTimes(1);
  });

  it("chooses by pointer and closes without a change on a press elsewhere", async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness onChange={onChange} />);
    await user.click(combobox());
    await user.click(screen.getByRole("option", { name: "Alder 0002" }));
    expect(onChange).toHaveBeenCalledWith("Alder 0002");
    expect(combobox()).toHaveTextContent("Alder 0002");

    await user.click(combobox());
    await user.click(screen.getByRole("button", { name: "Elsewhere" }));
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(onChange).toHaveBeenCalledTimes(1);
  });
});
