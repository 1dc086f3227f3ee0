import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { readRecurrenceRule, validateRecurrence, writeRecurrenceRule, type RecurrenceForm } from "../lib/recurrence";
import { RecurrenceSection } from "./RecurrenceSection";

function Harness({ rule, onForm }: { rule: string | null; onForm: (form: RecurrenceForm) => void }) {
  const [form, setForm] = useState(() => readRecurrenceRule(rule, "2026-12-16"));
  return (
    <RecurrenceSection
      form={form}
      startDate="2026-12-16"
      errors={validateRecurrence(form)}
      onChange={(next) => {
        onForm(next);
        setForm(next);
      }}
    />
  );
}

describe("RecurrenceSection", () => {
  it("builds a weekly series ending after a count from a single event", async () => {
    const onForm = vi.fn();
    render(<Harness rule={null} onForm={onForm} />);
    expect(screen.queryByLabelText(/Repeat every/)).toBeNull();
    await userEvent.selectOptions(screen.getByLabelText("Repeat"), "weekly");
    expect(screen.getByLabelText("Repeat every week(s)")).toHaveValue(1);
    expect(screen.getByRole("button", { name: "WE" })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getAllByRole("button").map((button) => button.textContent)).toEqual(["M", "T", "W", "T", "F", "S", "S"]);
    await userEvent.click(screen.getByRole("button", { name: "FR" }));
    await userEvent.selectOptions(screen.getByLabelText("Ends"), "after");
    expect(screen.getByLabelText("Occurrence Count")).toHaveAccessibleDescription("Occurrence count must be positive.");
    expect(screen.getByLabelText("Occurrence Count")).toBeInvalid();
    await userEvent.type(screen.getByLabelText("Occurrence Count"), "8");
    expect(screen.queryByText("Occurrence count must be positive.")).toBeNull();
    expect(screen.getByLabelText("Occurrence Count")).not.toHaveAttribute("aria-invalid");
    expect(writeRecurrenceRule(onForm.mock.lastCall![0])).toBe("FREQ=WEEKLY;BYDAY=WE,FR;COUNT=8");
  });

  it("shows the unit choice of a custom repetition and the weekday message", async () => {
    render(<Harness rule="FREQ=WEEKLY;INTERVAL=2;BYDAY=WE" onForm={vi.fn()} />);
    expect(screen.getByLabelText("Repeat")).toHaveValue("custom");
    expect(screen.getByLabelText("Repeat unit")).toHaveValue("week");
    await userEvent.click(screen.getByRole("button", { name: "WE" }));
    expect(screen.getByRole("group", { name: "Weekly Days" })).toHaveAccessibleDescription("Choose at least one weekday.");
    await userEvent.selectOptions(screen.getByLabelText("Repeat unit"), "month");
    expect(screen.getByLabelText("Repeat every month(s)")).toBeInTheDocument();
    expect(screen.queryByRole("group", { name: "Weekly Days" })).toBeNull();
    await userEvent.selectOptions(screen.getByLabelText("Ends"), "on");
    expect(screen.getByLabelText("End Repeat Date")).toHaveValue("");
    expect(screen.getByLabelText("End Repeat Date")).toHaveAccessibleDescription("End date is required.");
  });
});
