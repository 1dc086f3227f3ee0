import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import type { Business } from "@/records/businesses";
import { installFakeService, json } from "@/test/fakeService";
import { makeEvent } from "../testing/calendarFixtures";
import { encodeProviderCalendarId, type CalendarDestination } from "../sync/calendarSynchronization";
import { CalendarEventPanel, type CalendarEventPanelProps } from "./CalendarEventPanel";

const BUSINESSES = [{ id: 10, name: "Summit Roofing", color: "#2f6f9f", timezone: "America/Denver" }] as Business[];

function destination(index: number, provider = "google"): CalendarDestination {
  return {
    id: encodeProviderCalendarId(provider as "google", `cal-${index}`),
    title: `Calendar ${index}`,
    sourceTitle: "Google",
    color: "#4285f4",
    provider,
    accountName: "ann@example.test",
  };
}

function renderPanel(props: Partial<CalendarEventPanelProps> = {}) {
  installFakeService({ "GET /personal-workspace": () => json(200, { name: "Home", color: "#112233" }) });
  const handlers = {
    onCancel: vi.fn(),
    onSave: vi.fn(),
    onDelete: vi.fn(),
    onDuplicate: vi.fn(),
    onConnectCalendarProvider: vi.fn(),
    onLoadAppleCalendars: vi.fn(),
    onAppleCalendarCalendarChange: vi.fn(),
  };
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <CalendarEventPanel
        mode="create"
        date="2026-03-10"
        event={undefined}
        businesses={BUSINESSES}
        defaultBusinessId={10}
        isSaving={false}
        isDeleting={false}
        saveErrorMessage={null}
        initialDraft={null}
        appleCalendarAvailable
        appleCalendarEnabled
        {...handlers}
        {...props}
      />
    </QueryClientProvider>,
  );
  return { ...handlers, user: userEvent.setup() };
}

describe("event panel", () => {
  it("shows every message beneath its field and saves nothing until the form is valid", async () => {
    const { user, onSave } = renderPanel();
    await user.click(screen.getByRole("checkbox", { name: "All Day" }));
    await user.clear(screen.getByLabelText("End Time"));
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(screen.getByText("Title is required.")).toBeInTheDocument();
    expect(screen.getByText("End time is required.")).toBeInTheDocument();
    expect(onSave).not.toHaveBeenCalled();

    await user.type(screen.getByRole("textbox", { name: "Title" }), "  Roof check ");
    await user.type(screen.getByLabelText("End Time"), "11:15");
    await user.click(screen.getByRole("button", { name: "Save" }));
    expect(onSave).toHaveBeenCalledWith(
      expect.objectContaining({ title: "Roof check", business_id: 10, start_time: "09:00", end_time: "11:15", all_day: false }),
    );
  });

  it("edits a series with delete and duplicate, and tints the business note", async () => {
    const event = makeEvent({ id: 4, recurrence_rule: "FREQ=WEEKLY;BYDAY=TU" });
    const { user, onDelete, onDuplicate } = renderPanel({ mode: "edit", event });
    expect(screen.getByRole("heading", { name: "Edit Event" })).toBeInTheDocument();
    expect(screen.getByText("Changes apply to the full recurring series.")).toBeInTheDocument();
    expect(screen.getByText("Business events use Summit Roofing's assigned color.")).toHaveStyle({
      backgroundColor: "rgba(47, 111, 159, 0.16)",
    });
    await user.click(screen.getByRole("button", { name: "Delete Series" }));
    await user.click(screen.getByRole("button", { name: "Duplicate" }));
    expect(onDelete).toHaveBeenCalledWith(event);
    expect(onDuplicate).toHaveBeenCalledWith(event);
    await user.selectOptions(screen.getByRole("combobox", { name: "Category" }), "personal");
    expect(await screen.findByRole("option", { name: "Home" })).toBeInTheDocument();
    expect(screen.getByLabelText("Event Color", { selector: "input" })).toHaveValue("#112233");
  });

  it.each([
    [8, false],
    [9, true],
  ])("with %i destinations the chooser offers a filter: %s", async (count, filtered) => {
    const destinations = Array.from({ length: count }, (_, index) => destination(index + 1));
    const { user, onLoadAppleCalendars, onAppleCalendarCalendarChange } = renderPanel({ appleCalendarCalendars: destinations });
    await user.click(screen.getByRole("button", { name: "Choose Calendar" }));
    expect(onLoadAppleCalendars).toHaveBeenCalled();
    const chooser = screen.getByRole("dialog", { name: "Choose Calendar" });
    expect(within(chooser).queryByRole("searchbox", { name: "Filter calendar destinations" }) !== null).toBe(filtered);
    if (filtered) {
      await user.type(within(chooser).getByRole("searchbox"), "Calendar 9");
      expect(
        within(chooser)
          .getAllByRole("button", { pressed: false })
          .map((button) => button.textContent),
      ).toEqual(["Calendar 9"]);
    }
    await user.click(within(chooser).getByRole("button", { name: `Calendar ${count}` }));
    expect(onAppleCalendarCalendarChange).toHaveBeenCalledWith(destinations[count - 1].id);
    expect(screen.queryByRole("dialog", { name: "Choose Calendar" })).toBeNull();
  });

  it("counts a destination of a disconnected provider as none and offers to connect it", async () => {
    const chosen = destination(1);
    const { user, onConnectCalendarProvider } = renderPanel({
      appleCalendarCalendars: [chosen],
      appleCalendarCalendarId: chosen.id,
      calendarDestinationDisconnected: true,
      appleCalendarStatus: "fullAccess",
      calendarProviderConnections: [
        { provider: "google", connected: false, configured: true },
        { provider: "microsoft", connected: false, configured: false },
      ],
    });
    const button = screen.getByRole("button", { name: "Choose Calendar" });
    expect(button).toHaveTextContent("Default calendar");
    expect(button).toHaveAttribute("data-calendar-destination-id", "");
    const connections = screen.getByRole("region", { name: "Calendar connections" });
    expect(within(connections).getByText("Unavailable")).toBeInTheDocument();
    await user.type(screen.getByRole("textbox", { name: "Title" }), "Kept");
    await user.click(within(connections).getByRole("button", { name: "Connect Google Calendar" }));
    expect(onConnectCalendarProvider).toHaveBeenCalledWith("google", expect.objectContaining({ title: "Kept" }));
  });

  it("names a saved destination missing from the list and warns in the chooser", async () => {
    const { user } = renderPanel({ appleCalendarCalendars: [destination(1)], appleCalendarCalendarId: destination(2).id });
    expect(screen.getByRole("button", { name: "Choose Calendar" })).toHaveTextContent("Saved destination");
    await user.click(screen.getByRole("button", { name: "Choose Calendar" }));
    expect(screen.getByText("Saved destination (currently unavailable)")).toBeInTheDocument();
  });

  it.each([
    ["a device calendar, nothing connected", true, false, "Default calendar", true, true],
    ["no device calendar, nothing connected", false, false, "No calendar connected", false, false],
    ["no device calendar, an account connected", false, true, "Default calendar", true, false],
  ])(
    "with %s: its destination line, default choice and device access",
    async (_host, device, connected, line, offersDefault, asksDevice) => {
      const { user } = renderPanel({
        deviceCalendarAvailable: device,
        appleCalendarStatus: connected ? "fullAccess" : "notDetermined",
        appleCalendarCalendars: connected ? [destination(1)] : [],
        calendarProviderConnections: [
          { provider: "google", connected, configured: true },
          { provider: "microsoft", connected: false, configured: true },
        ],
      });
      const button = screen.getByRole("button", { name: "Choose Calendar" });
      expect(button).toHaveTextContent(line);
      expect(screen.queryByRole("button", { name: "Enable Apple Calendar Access" }) !== null).toBe(asksDevice);
      await user.click(button);
      const chooser = screen.getByRole("dialog", { name: "Choose Calendar" });
      expect(within(chooser).queryByRole("button", { name: "Default calendar" }) !== null).toBe(offersDefault);
    },
  );
});
