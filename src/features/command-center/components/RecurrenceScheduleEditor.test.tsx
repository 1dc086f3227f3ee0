import { useState } from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useAuthStore } from "@/lib/tokenStore";
import { json } from "@/test/fakeApi";
import { withAnchorDate, withFrequency, type ItemDraft } from "../lib/itemBodies";
import { isScheduleComplete, scheduleForFrequency } from "../lib/recurrenceSchedule";
import { RecurrenceScheduleEditor } from "./RecurrenceScheduleEditor";

let previews: unknown[];
let answer: () => Response;

beforeEach(() => {
  previews = [];
  answer = () =>
    json(200, {
      preview: "Every week on Sunday",
      next_occurrence: "2026-03-01",
      upcoming_occurrences: ["2026-03-01", "2026-03-08"],
    });
  vi.stubGlobal(
    "fetch",
    vi.fn(async (_input: string, init: RequestInit) => {
      previews.push(JSON.parse(String(init.body)));
      return answer();
    }),
  );
  useAuthStore.setState({ token: "token-ann" });
});
afterEach(() => vi.unstubAllGlobals());

/** An owner of the editor as the capture form is: the frequency and anchor rebuild the schedule. */
function Owner({ start }: { start: ItemDraft }) {
  const [draft, setDraft] = useState(start);
  return (
    <form aria-label="Procedure">
      <RecurrenceScheduleEditor
        frequency={draft.frequency}
        schedule={draft.schedule}
        anchorDate={draft.anchorDate}
        onFrequencyChange={(frequency) => setDraft(withFrequency(draft, frequency))}
        onAnchorDateChange={(anchorDate) => setDraft(withAnchorDate(draft, anchorDate))}
        onScheduleChange={(schedule) => setDraft({ ...draft, schedule })}
      />
      <output aria-label="Schedule state">
        {JSON.stringify({ ...draft.schedule, complete: isScheduleComplete(draft.schedule, draft.anchorDate) })}
      </output>
    </form>
  );
}

function renderEditor(frequency: ItemDraft["frequency"] = "daily", anchorDate = "2026-03-01") {
  const start: ItemDraft = {
    title: "",
    description: "",
    frequency,
    anchorDate,
    schedule: scheduleForFrequency(frequency, anchorDate || "2026-03-01"),
  };
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <Owner start={start} />
    </QueryClientProvider>,
  );
  return userEvent.setup();
}

const state = () => JSON.parse(screen.getByLabelText("Schedule state").textContent ?? "{}");

describe("RecurrenceScheduleEditor", () => {
  it("asks for no preview while folded or without an anchor date, then shows the service's dates", async () => {
    const user = renderEditor("daily", "");
    expect(screen.queryByRole("combobox", { name: "Frequency" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "Schedule", expanded: false }));
    expect(previews).toEqual([]);

    fireEvent.change(screen.getByLabelText("Start or anchor date"), { target: { value: "2026-03-01" } });
    await user.selectOptions(screen.getByRole("combobox", { name: "Frequency" }), "Weekly");
    expect(state()).toMatchObject({ unit: "week", interval: 1, weekdays: [6], complete: true });
    await screen.findByText("Next occurrence: Mar 1, 2026");
    screen.getByText("Every week on Sunday");
    expect(previews.at(-1)).toEqual({
      recurrence_type: "weekly",
      recurrence_schedule: expect.objectContaining({ weekdays: [6] }),
      recurrence_anchor_on: "2026-03-01",
    });
    await user.click(screen.getByText("Preview Upcoming Dates"));
    expect(screen.getAllByRole("listitem").map((entry) => entry.textContent)).toEqual(["Mar 1, 2026", "Mar 8, 2026"]);

    // Unticking the last weekday leaves the schedule incomplete; the refused preview says so.
    answer = () =>
      json(422, { detail: [{ loc: ["body", "recurrence_schedule", "weekdays"], msg: "Choose at least one weekday." }] });
    await user.click(screen.getByRole("checkbox", { name: "Sunday" }));
    expect(state()).toMatchObject({ weekdays: [], complete: false });
    await screen.findByText("Complete the schedule to see valid upcoming dates.");
    await user.click(screen.getByRole("checkbox", { name: "Wednesday" }));
    await user.click(screen.getByRole("checkbox", { name: "Monday" }));
    expect(state().weekdays).toEqual([0, 2]);
  });

  it("offers the fields each frequency leaves open and reads typed numbers by its rules", async () => {
    const user = renderEditor("custom");
    await user.click(screen.getByRole("button", { name: "Schedule" }));
    const interval = screen.getByRole("spinbutton", { name: "Interval" });
    await user.clear(interval);
    expect([state().interval, (interval as HTMLInputElement).value]).toEqual([1, ""]);
    await user.type(interval, "0");
    expect([state().interval, (interval as HTMLInputElement).value]).toEqual([1, "0"]);
    await user.clear(interval);
    await user.type(interval, "150");
    expect(state().interval).toBe(150);
    screen.getByText("days");
    expect(screen.getByRole("form", { name: "Procedure" })).not.toBeValid();

    await user.selectOptions(screen.getByRole("combobox", { name: "Interval unit" }), "Weeks");
    expect(state()).toMatchObject({ unit: "week", interval: 150, weekdays: [6] });
    await user.selectOptions(screen.getByRole("combobox", { name: "Interval unit" }), "Days");
    expect(state()).toMatchObject({ unit: "day", interval: 150, weekdays: [] });

    await user.selectOptions(screen.getByRole("combobox", { name: "Frequency" }), "Quarterly");
    expect(screen.queryByRole("spinbutton", { name: "Interval" })).toBeNull();
    expect(screen.queryByRole("combobox", { name: "Month" })).toBeNull();
    const day = screen.getByRole("spinbutton", { name: "Day" });
    await user.clear(day);
    expect(state()).toMatchObject({ interval: 3, month_day: 0, complete: false });
    await user.type(day, "31");
    await user.selectOptions(screen.getByRole("combobox", { name: "If that date does not exist" }), "Skip that month/year");
    expect(state()).toMatchObject({ month_day: 31, missing_day_policy: "skip", complete: true });

    await user.selectOptions(screen.getByRole("combobox", { name: "Frequency" }), "Yearly");
    await user.selectOptions(screen.getByRole("combobox", { name: "Month" }), "July");
    await user.selectOptions(screen.getByRole("combobox", { name: "Date rule" }), "Last day of month");
    expect(screen.queryByRole("spinbutton", { name: "Day" })).toBeNull();
    expect(state()).toMatchObject({ unit: "year", interval: 1, month: 7, day_mode: "last_day" });
  });
});
