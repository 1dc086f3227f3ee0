import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { REMINDER_MINUTE_OPTIONS, ReminderControl, reminderLabel } from "../ReminderControl";

function Harness({
  minutes,
  at = "08:00",
  untimed,
  onChange,
}: {
  minutes: number | null;
  at?: string;
  untimed: boolean;
  onChange: (m: number | null, at: string) => void;
}) {
  const [value, setValue] = useState({ minutes, at });
  return (
    <ReminderControl
      minutes={value.minutes}
      at={value.at}
      untimed={untimed}
      onChange={(nextMinutes, nextAt) => {
        onChange(nextMinutes, nextAt);
        setValue({ minutes: nextMinutes, at: nextAt });
      }}
    />
  );
}

const select = () => screen.getByLabelText("Reminder") as HTMLSelectElement;
const optionTexts = () => [...select().options].map((option) => option.textContent);

describe("reminder labels", () => {
  it.each([
    [0, "At event time"],
    [1, "1 minute before"],
    [5, "5 minutes before"],
    [45, "45 minutes before"],
    [60, "1 hour before"],
    [90, "90 minutes before"],
    [120, "2 hours before"],
    [1440, "1 day before"],
    [2880, "48 hours before"],
    [10080, "1 week before"],
  ])("%i minutes is %s", (minutes, label) => {
    expect(reminderLabel(minutes)).toBe(label);
  });

  it("keeps the fixed choices in order", () => {
    expect(REMINDER_MINUTE_OPTIONS).toEqual([0, 5, 10, 15, 30, 60, 120, 1440, 10080]);
  });
});

describe("ReminderControl", () => {
  it("offers a stored value among the fixed choices of a timed item", async () => {
    const onChange = vi.fn();
    render(<Harness minutes={45} untimed={false} onChange={onChange} />);
    expect(optionTexts()).toEqual([
      "Off",
      "At event time",
      "5 minutes before",
      "10 minutes before",
      "15 minutes before",
      "30 minutes before",
      "45 minutes before",
      "1 hour before",
      "2 hours before",
      "1 day before",
      "1 week before",
    ]);
    expect(select().value).toBe("45");
    expect(screen.queryByLabelText("Reminder Time")).toBeNull();
    await userEvent.selectOptions(select(), "1440");
    expect(onChange).toHaveBeenLastCalledWith(1440, "08:00");
  });

  it("shows 2880 minutes as 48 hours before", () => {
    render(<Harness minutes={2880} untimed={false} onChange={vi.fn()} />);
    expect(select().selectedOptions[0].textContent).toBe("48 hours before");
  });

  it("keeps an untimed item's minutes until the user turns the reminder off and on", async () => {
    const onChange = vi.fn();
    render(<Harness minutes={60} at="08:00:00" untimed onChange={onChange} />);
    expect(optionTexts()).toEqual(["Off", "On event day"]);
    expect(select().value).toBe("on");
    expect((screen.getByLabelText("Reminder Time") as HTMLInputElement).value).toBe("08:00");
    expect(screen.getByText("Calendar timezone")).toBeInTheDocument();
    await userEvent.selectOptions(select(), "off");
    expect(onChange).toHaveBeenLastCalledWith(null, "08:00:00");
    expect(screen.queryByLabelText("Reminder Time")).toBeNull();
    await userEvent.selectOptions(select(), "on");
    expect(onChange).toHaveBeenLastCalledWith(15, "08:00:00");
  });

  it("reports a new reminder time with the unchanged minutes", async () => {
    const onChange = vi.fn();
    render(<Harness minutes={null} at="07:30" untimed onChange={onChange} />);
    expect(select().value).toBe("off");
    expect(screen.queryByLabelText("Reminder Time")).toBeNull();
    await userEvent.selectOptions(select(), "on");
    expect(onChange).toHaveBeenLastCalledWith(15, "07:30");
    const time = screen.getByLabelText("Reminder Time");
    expect(time).toBeRequired();
    await userEvent.clear(time);
    await userEvent.type(time, "06:45");
    expect(onChange).toHaveBeenLastCalledWith(15, "06:45");
  });
});
