import { useState, type ReactElement } from "react";
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { CheckboxGroup, DateField, NumberField, SelectField, TextField } from "@/components/form";

const OPTIONS = [
  { value: "", label: "None" },
  { value: "a", label: "Alpha" },
];

// Each field drawn with and without an error; `role` is how a user finds its control.
const FIELDS: Array<{ kind: string; role: string; draw: (error?: string) => ReactElement }> = [
  { kind: "text", role: "textbox", draw: (error) => <TextField label="Name" value="" onChange={() => {}} error={error} /> },
  {
    kind: "number",
    role: "spinbutton",
    draw: (error) => <NumberField label="Name" value="" onChange={() => {}} error={error} />,
  },
  {
    kind: "select",
    role: "combobox",
    draw: (error) => <SelectField label="Name" value="" options={OPTIONS} onChange={() => {}} error={error} />,
  },
];

describe("labelled fields", () => {
  it.each(FIELDS)(
    "$kind: the label names the control by id, and no message or invalid mark while it is fine",
    ({ role, draw }) => {
      render(draw());
      const control = screen.getByRole(role, { name: /^Name/ });
      expect(screen.getByText("Name").closest("label")).toHaveAttribute("for", control.id);
      expect(control).not.toHaveAttribute("aria-invalid");
      expect(control).not.toHaveAttribute("aria-describedby");
    },
  );

  it.each(FIELDS)("$kind: an error marks the control invalid and describes it, outside the label's name", ({ role, draw }) => {
    render(draw("Enter a name."));
    const control = screen.getByRole(role, { name: /^Name/ });
    expect(control).toHaveAttribute("aria-invalid", "true");
    expect(control).toHaveAccessibleDescription("Enter a name.");
    expect(screen.getByText("Name").closest("label")).not.toHaveTextContent("Enter a name.");
  });

  it("a date field (which has no role of its own) is named by its label and described by its error", () => {
    render(<DateField label="Due" value="2025-03-09" min="2025-01-01" onChange={() => {}} error="Pick a later date." />);
    const input = screen.getByLabelText("Due");
    expect(input).toHaveAttribute("type", "date");
    expect(input).toHaveAttribute("min", "2025-01-01");
    expect(input).toHaveAccessibleDescription("Pick a later date.");
  });

  it("keeps a given id and a given description, the error read after it", () => {
    render(
      <>
        <TextField id="contact-name" label="Name" aria-describedby="name-hint" error="Too long." value="" onChange={() => {}} />
        <p id="name-hint">As on the invoice.</p>
      </>,
    );
    const input = screen.getByRole("textbox", { name: "Name" });
    expect(input.id).toBe("contact-name");
    expect(input).toHaveAttribute("aria-describedby", "name-hint contact-name-error");
    expect(input).toHaveAccessibleDescription("As on the invoice. Too long.");
  });

  it("hands on what is typed, and passes step, min, max and other input attributes to the number input", async () => {
    function Reading() {
      const [value, setValue] = useState("");
      return <NumberField label="Hours" step="0.1" min={0} max={99} required value={value} onChange={setValue} />;
    }
    render(<Reading />);
    const input = screen.getByRole("spinbutton", { name: "Hours" });
    expect(input).toHaveAttribute("step", "0.1");
    expect(input).toHaveAttribute("min", "0");
    expect(input).toHaveAttribute("max", "99");
    expect(input).toBeRequired();
    await userEvent.type(input, "12.5");
    expect(input).toHaveValue(12.5);
  });

  it("a select lists its options in order and hands on the chosen value", async () => {
    const onChange = vi.fn();
    render(
      <SelectField
        label="Kind"
        value=""
        options={[...OPTIONS, { value: "b", label: "Beta", disabled: true }]}
        onChange={onChange}
      />,
    );
    const select = screen.getByRole("combobox", { name: /^Kind/ });
    expect(
      within(select)
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["None", "Alpha", "Beta"]);
    expect(screen.getByRole("option", { name: "Beta" })).toBeDisabled();
    await userEvent.selectOptions(select, "Alpha");
    expect(onChange).toHaveBeenCalledWith("a");
  });
});

describe("CheckboxGroup", () => {
  const DAYS = [
    { value: 1, label: "Monday" },
    { value: 2, label: "Tuesday" },
  ];

  it("is a group named by its legend, ticks the values given and hands on each toggle", async () => {
    const onToggle = vi.fn();
    render(
      <CheckboxGroup legend="Work Days" options={DAYS} value={[2]} onToggle={onToggle}>
        <p>Used for schedules.</p>
      </CheckboxGroup>,
    );
    const group = screen.getByRole("group", { name: "Work Days" });
    expect(within(group).getByRole("checkbox", { name: "Monday" })).not.toBeChecked();
    expect(within(group).getByRole("checkbox", { name: "Tuesday" })).toBeChecked();
    expect(within(group).getByText("Used for schedules.")).toBeInTheDocument();
    await userEvent.click(screen.getByText("Monday"));
    await userEvent.click(screen.getByRole("checkbox", { name: "Tuesday" }));
    expect(onToggle.mock.calls).toEqual([
      [1, true],
      [2, false],
    ]);
  });

  it("an error describes the group and marks its boxes invalid; disabled turns every box off", () => {
    render(
      <CheckboxGroup
        legend="Work Days"
        options={DAYS}
        value={[]}
        onToggle={() => {}}
        error="Select at least one day."
        disabled
      />,
    );
    expect(screen.getByRole("group", { name: "Work Days" })).toHaveAccessibleDescription("Select at least one day.");
    for (const box of screen.getAllByRole("checkbox")) {
      expect(box).toHaveAttribute("aria-invalid", "true");
      expect(box).toBeDisabled();
    }
  });
});
