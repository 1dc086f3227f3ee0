import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json } from "@/test/fakeApi";
import { appointment, lead } from "../calendar-sync/testing/leadCalendarFixtures";
import { LeadActivityTimeline } from "./LeadActivityTimeline";

describe("a lead's activity timeline", () => {
  it("draws a long history a hundred entries at a time, newest first as the service sent it", async () => {
    const user = userEvent.setup();
    const outcomes = Array.from({ length: 250 }, (_, index) => `Call ${String(index + 1).padStart(3, "0")}`);
    const history = outcomes.map((outcome, index) =>
      appointment(index + 1, 5, { outcome, appointment_status: null, appointment_date: null }),
    );
    vi.stubGlobal(
      "fetch",
      vi.fn(async () => json(200, history)),
    );
    const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    render(
      <QueryClientProvider client={queryClient}>
        <LeadActivityTimeline lead={lead(5, { next_follow_up_date: null })} />
      </QueryClientProvider>,
    );
    const timeline = await screen.findByRole("region", { name: "Activity Timeline" });
    await within(timeline).findByText("Call 001");
    const drawn = () =>
      within(timeline)
        .getAllByRole("listitem")
        .map((entry) => entry.querySelector("p")!.textContent);
    expect(drawn()).toEqual(outcomes.slice(0, 100));
    expect(within(timeline).getAllByRole("listitem")[0].querySelector("[data-latest]")).not.toBeNull();
    await user.click(within(timeline).getByRole("button", { name: "Show more (100 of 250)" }));
    expect(drawn()).toEqual(outcomes.slice(0, 200));
    await user.click(within(timeline).getByRole("button", { name: "Show more (200 of 250)" }));
    expect(drawn()).toEqual(outcomes);
    expect(within(timeline).queryByRole("button", { name: /^Show more/ })).toBeNull();
  });
});
