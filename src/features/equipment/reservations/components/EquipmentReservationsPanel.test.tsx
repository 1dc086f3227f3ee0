import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { EquipmentReservation } from "@/records/calendar";
import { EquipmentReservationsPanel } from "./EquipmentReservationsPanel";

const reservation = (id: number): EquipmentReservation => ({
  id,
  business_id: 2,
  equipment_id: 3,
  project_id: null,
  project_name: `Project ${id}`,
  start_date: "2026-12-20",
  end_date: "2026-12-21",
  notes: null,
  has_conflict: false,
  conflict_count: 0,
});

describe("EquipmentReservationsPanel", () => {
  const renderPanel = (count: number, onDelete = vi.fn(), flags: { loading?: boolean; failed?: boolean } = {}) => {
    const list = Array.from({ length: count }, (_, index) => reservation(index + 1));
    render(
      <EquipmentReservationsPanel
        reservations={list}
        loading={false}
        failed={false}
        {...flags}
        today="2026-12-13"
        deleting={false}
        onDelete={onDelete}
      />,
    );
    return within(screen.getByRole("region", { name: "Active & Upcoming Reservations" }));
  };

  it.each([
    [{ loading: true }, "Loading reservations…"],
    [{ failed: true }, "Reservations could not be loaded."],
    [{}, "No active or upcoming reservations."],
  ])("with no cards and %j reads %s", (flags, text) => {
    expect(renderPanel(0, vi.fn(), flags).getByText(text)).toBeInTheDocument();
  });

  it("draws a long list from its first card, counts every reservation and deletes the pressed one", async () => {
    const onDelete = vi.fn();
    const panel = renderPanel(400, onDelete);
    expect(panel.getByTestId("reservation-count")).toHaveTextContent("400");
    const cards = panel.getAllByRole("listitem");
    expect(cards.length).toBeGreaterThan(0);
    expect(cards.length).toBeLessThan(400);
    expect(within(cards[0]).getByText("Project 1")).toBeInTheDocument();
    await userEvent.setup().click(panel.getByRole("button", { name: "Delete reservation for Project 2" }));
    expect(onDelete).toHaveBeenCalledWith(expect.objectContaining({ id: 2 }));
  });
});
