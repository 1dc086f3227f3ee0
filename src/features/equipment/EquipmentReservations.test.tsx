import { screen, waitFor, within } from "@testing-library/react";
import type userEvent from "@testing-library/user-event";
import { formatCalendarDate, todayInTimeZone } from "@/lib/dates";
import { json } from "@/test/fakeApi";
import { detailHeading, fake, listButton, renderPage, installEquipmentPageFake, writes } from "./testing/equipmentPageFake";

installEquipmentPageFake();

describe("EquipmentPage reservations", () => {
  const today = todayInTimeZone();
  const dayFrom = (days: number) => {
    const date = new Date(`${today}T00:00:00Z`);
    date.setUTCDate(date.getUTCDate() + days);
    return date.toISOString().slice(0, 10);
  };
  const reservation = (id: number, fields: Record<string, unknown> = {}) => ({
    id,
    business_id: 3,
    equipment_id: 1,
    project_id: null,
    project_name: null,
    start_date: dayFrom(1),
    end_date: dayFrom(2),
    notes: null,
    has_conflict: false,
    conflict_count: 0,
    ...fields,
  });
  const panel = () => within(screen.getByRole("region", { name: "Active & Upcoming Reservations" }));
  const openTruck10 = async (user: ReturnType<typeof userEvent.setup>) => {
    await detailHeading();
    await user.click(listButton("Truck 10"));
    await screen.findByRole("heading", { level: 2, name: "Truck 10" });
  };

  it("lists the record's reservations from today with their status, conflict and the header's availability", async () => {
    fake.reservations = [
      reservation(7, {
        project_name: "Ridge Roof",
        start_date: dayFrom(-1),
        end_date: dayFrom(1),
        notes: "East lot",
        has_conflict: true,
        conflict_count: 2,
      }),
      reservation(8, { start_date: dayFrom(-3), end_date: dayFrom(4) }),
      reservation(9, { start_date: dayFrom(-9), end_date: dayFrom(-8) }),
    ];
    const user = renderPage();
    await openTruck10(user);
    await panel().findByText("Ridge Roof");
    expect(fake.requests.filter((request) => request.key === "GET /calendar/equipment-reservations").at(-1)?.search).toBe(
      `?start=${today}&equipment_id=1`,
    );
    const cards = panel().getAllByRole("listitem");
    expect(cards.map((card) => within(card).getAllByText(/^(Active|Upcoming)$/)[0].textContent)).toEqual([
      "Active",
      "Active",
      "Upcoming",
    ]);
    expect(within(cards[0]).getByText("Reservation conflict (2)")).toBeInTheDocument();
    expect(within(cards[0]).getByText("East lot")).toBeInTheDocument();
    expect(within(cards[1]).getByText("Reservation")).toBeInTheDocument();
    expect(within(cards[1]).getByRole("button", { name: "Delete reservation for general use" })).toBeInTheDocument();
    expect(panel().getByTestId("reservation-count")).toHaveTextContent("3");
    // The active reservation that ends last names the day in the header.
    const end = formatCalendarDate(dayFrom(4), { month: "short", day: "numeric" });
    expect(screen.getByText(`Reserved through ${end}`)).toBeInTheDocument();
  });

  it("reserves after a date error and a refusal, offering only the active projects of the record's business", async () => {
    fake.routes["GET /field-notes/projects"] = () =>
      json(200, [
        { id: 31, name: "Canyon Kitchen", business_id: 3, archived_at: null },
        { id: 32, name: "Summit Reroof", business_id: 2, archived_at: null },
        { id: 33, name: "Old Canyon Deck", business_id: 3, archived_at: "2026-01-01T00:00:00Z" },
      ]);
    let refuse = true;
    fake.routes["POST /calendar/equipment-reservations"] = () => {
      if (refuse)
        return json(422, {
          detail: [
            { loc: ["body", "project_id"], type: "value_error", msg: "Value error, Choose an active project of this business" },
          ],
        });
      fake.reservations.push(reservation(20, { project_name: "Canyon Kitchen" }));
      return json(201, fake.reservations.at(-1));
    };
    const user = renderPage();
    await openTruck10(user);
    await user.click(screen.getByRole("button", { name: "Reserve Equipment" }));
    const dialog = within(screen.getByRole("dialog", { name: "Reserve Truck 10" }));
    const project = dialog.getByRole("combobox", { name: "Project" });
    expect(project).toHaveTextContent("No project");
    await user.click(project);
    await dialog.findByRole("option", { name: "Canyon Kitchen" });
    expect(dialog.getAllByRole("option").map((option) => option.textContent)).toEqual(["No project", "Canyon Kitchen"]);
    await user.click(project);
    expect(fake.requests.find((request) => request.key === "GET /field-notes/projects")?.search).toBe("");
    expect(dialog.getByLabelText("Start date")).toHaveValue(today);

    await user.clear(dialog.getByLabelText("End date"));
    await user.type(dialog.getByLabelText("End date"), dayFrom(-1));
    expect(dialog.getByRole("alert")).toHaveTextContent("End date must be on or after the start date.");
    expect(dialog.getByRole("button", { name: "Reserve Equipment" })).toBeDisabled();
    await user.clear(dialog.getByLabelText("Start date"));
    await user.type(dialog.getByLabelText("Start date"), dayFrom(-2));
    expect(dialog.queryByRole("alert")).toBeNull();

    await user.click(project);
    await user.click(dialog.getByRole("option", { name: "Canyon Kitchen" }));
    expect(project).toHaveTextContent("Canyon Kitchen");
    await user.type(dialog.getByRole("textbox", { name: "Notes (optional)" }), "  Cabinets  ");
    await user.click(dialog.getByRole("button", { name: "Reserve Equipment" }));
    expect(await dialog.findByRole("alert")).toHaveTextContent("Project: Choose an active project of this business");
    expect(dialog.getByRole("textbox", { name: "Notes (optional)" })).toHaveValue("  Cabinets  ");

    refuse = false;
    await user.click(dialog.getByRole("button", { name: "Reserve Equipment" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(
      writes()
        .map((request) => request.body)
        .at(-1),
    ).toEqual({
      business_id: 3,
      equipment_id: 1,
      project_id: 31,
      start_date: dayFrom(-2),
      end_date: dayFrom(-1),
      notes: "Cabinets",
    });
    await panel().findByText("Canyon Kitchen");
  });

  it("draws a window of a grown business's projects and reserves for the one chosen from the keyboard", async () => {
    // "Site 001" … "Site 300" of the record's business, ids 101 … 400.
    fake.routes["GET /field-notes/projects"] = () =>
      json(
        200,
        Array.from({ length: 300 }, (_, index) => ({
          id: 101 + index,
          name: `Site ${String(index + 1).padStart(3, "0")}`,
          business_id: 3,
          archived_at: null,
        })),
      );
    fake.routes["POST /calendar/equipment-reservations"] = () => json(201, reservation(21));
    const user = renderPage();
    await openTruck10(user);
    await user.click(screen.getByRole("button", { name: "Reserve Equipment" }));
    const dialog = within(screen.getByRole("dialog", { name: "Reserve Truck 10" }));
    const project = dialog.getByRole("combobox", { name: "Project" });
    expect(dialog.queryAllByRole("option")).toHaveLength(0);

    await user.click(project);
    await dialog.findByRole("option", { name: "Site 001" });
    const drawn = dialog.getAllByRole("option");
    expect(drawn.length).toBeGreaterThan(1);
    expect(drawn.length).toBeLessThan(60);
    expect(drawn[0]).toHaveTextContent("No project");
    expect(dialog.getByRole("option", { name: "Site 001" })).toHaveAttribute("aria-setsize", "301");

    // Enter chooses in the open list; it does not submit the form around it.
    await user.keyboard("Site 275{Enter}");
    expect(project).toHaveTextContent("Site 275");
    expect(writes()).toHaveLength(0);
    await user.click(dialog.getByRole("button", { name: "Reserve Equipment" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(writes().map((request) => request.body)).toEqual([expect.objectContaining({ equipment_id: 1, project_id: 375 })]);
  });

  it("deletes once on a double press, drops the card from every cached list at once and shows a refusal in the dialog", async () => {
    fake.reservations = [reservation(7, { project_name: "Ridge Roof" }), reservation(8)];
    let release: (response: Response) => void = () => undefined;
    fake.routes["DELETE /calendar/equipment-reservations/:id"] = () => new Promise<Response>((resolve) => (release = resolve));
    const user = renderPage();
    await openTruck10(user);
    await panel().findByText("Ridge Roof");
    fake.client.setQueryData(
      ["equipment-reservations", "dashboard", today],
      [reservation(7), reservation(99, { equipment_id: 2 })],
    );

    await user.click(panel().getByRole("button", { name: "Delete reservation for general use" }));
    const refused = within(screen.getByRole("alertdialog", { name: "Delete this equipment reservation?" }));
    expect(screen.getByRole("alertdialog")).toHaveAccessibleDescription(
      `This reservation from ${formatCalendarDate(dayFrom(1))} through ${formatCalendarDate(dayFrom(2))} will be permanently deleted. The equipment record will remain.`,
    );
    await user.click(refused.getByRole("button", { name: "Delete Reservation" }));
    release(json(409, { detail: "The reservation is in use." }));
    expect(await refused.findByRole("alert")).toHaveTextContent("The reservation is in use.");
    await user.click(refused.getByRole("button", { name: "Cancel" }));

    await user.click(panel().getByRole("button", { name: "Delete reservation for Ridge Roof" }));
    const dialog = within(screen.getByRole("alertdialog"));
    expect(dialog.queryByRole("alert")).toBeNull();
    const confirm = dialog.getByRole("button", { name: "Delete Reservation" });
    await user.click(confirm);
    await user.click(confirm);
    expect(dialog.getByRole("button", { name: "Deleting…" })).toBeDisabled();
    expect(panel().getByRole("button", { name: "Delete reservation for general use" })).toBeDisabled();
    fake.reservations = fake.reservations.filter((entry) => entry.id !== 7);
    release(new Response(null, { status: 204 }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(writes().map((request) => request.key)).toEqual([
      "DELETE /calendar/equipment-reservations/:id",
      "DELETE /calendar/equipment-reservations/:id",
    ]);
    expect(fake.client.getQueryData(["equipment-reservations", "dashboard", today])).toEqual([
      reservation(99, { equipment_id: 2 }),
    ]);
    await waitFor(() => expect(panel().queryByText("Ridge Roof")).toBeNull());
  });

  it("reads nothing in the Archived view", async () => {
    fake.reservations = [reservation(7, { equipment_id: 3 })];
    const user = renderPage();
    await detailHeading();
    await user.click(screen.getByRole("button", { name: "Archived" }));
    await screen.findByRole("heading", { level: 2, name: "Old Trailer" });
    expect(panel().getByText("No active or upcoming reservations.")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Reserve Equipment" })).toBeNull();
    expect(
      fake.requests.filter((request) => request.key === "GET /calendar/equipment-reservations").map((request) => request.search),
    ).not.toContainEqual(expect.stringContaining("equipment_id=3"));
  });
});
