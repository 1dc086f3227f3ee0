// @vitest-environment node
import {
  deleteReservationLabel,
  deleteReservationText,
  reservableProjects,
  reservationBody,
  reservationDateError,
  reservationStatus,
  reservationTitle,
  reservedSpanText,
} from "./reservationTexts";

describe("reservation texts", () => {
  const today = "2026-12-13";
  it.each([
    ["yesterday to tomorrow", "2026-12-12", "2026-12-14", "Active"],
    ["today only", "2026-12-13", "2026-12-13", "Active"],
    ["ending today", "2026-12-01", "2026-12-13", "Active"],
    ["starting tomorrow", "2026-12-14", "2026-12-20", "Upcoming"],
    ["ended yesterday, if answered", "2026-12-10", "2026-12-12", "Upcoming"],
  ])("%s reads %s", (_name, start, end, status) => {
    expect(reservationStatus({ start_date: start, end_date: end }, today)).toBe(status);
  });

  it.each([
    [
      "Ridge Roof",
      "Ridge Roof",
      "Delete reservation for Ridge Roof",
      "The Ridge Roof reservation from Dec 12, 2026 through Jan 2, 2027 will be permanently deleted. The equipment record will remain.",
    ],
    [
      null,
      "Reservation",
      "Delete reservation for general use",
      "This reservation from Dec 12, 2026 through Jan 2, 2027 will be permanently deleted. The equipment record will remain.",
    ],
    [
      "",
      "Reservation",
      "Delete reservation for general use",
      "This reservation from Dec 12, 2026 through Jan 2, 2027 will be permanently deleted. The equipment record will remain.",
    ],
  ])("project %j: card, button and delete text", (projectName, title, label, text) => {
    const reservation = { project_name: projectName, start_date: "2026-12-12", end_date: "2027-01-02" };
    expect(reservationTitle(reservation)).toBe(title);
    expect(deleteReservationLabel(reservation)).toBe(label);
    expect(deleteReservationText(reservation)).toBe(text);
    expect(reservedSpanText(reservation)).toBe("Reserved Dec 12, 2026 – Jan 2, 2027");
  });

  it.each([
    ["2026-12-13", "2026-12-12", "End date must be on or after the start date."],
    ["2026-12-13", "2026-12-13", null],
    ["2026-12-13", "2027-01-01", null],
    // The texts are compared as they are: an empty end sorts first.
    ["2026-12-13", "", "End date must be on or after the start date."],
    ["", "2026-12-13", null],
  ])("start %j, end %j: %j", (start, end, error) => {
    expect(reservationDateError(start, end)).toBe(error);
  });

  it("sends the record's business and id, the project as a number or null, and trimmed notes or null", () => {
    const equipment = { id: 4, business_id: 3 };
    expect(
      reservationBody(equipment, { projectId: "31", startDate: "2026-12-13", endDate: "2026-12-14", notes: "  Crew two " }),
    ).toEqual({
      business_id: 3,
      equipment_id: 4,
      project_id: 31,
      start_date: "2026-12-13",
      end_date: "2026-12-14",
      notes: "Crew two",
    });
    expect(
      reservationBody(equipment, { projectId: "", startDate: "2026-12-13", endDate: "2026-12-13", notes: "   " }),
    ).toMatchObject({ project_id: null, notes: null });
  });

  it("offers the unarchived projects of the equipment's business in the answer's order", () => {
    const projects = [
      { id: 3, business_id: 2, archived_at: null },
      { id: 1, business_id: 3, archived_at: null },
      { id: 2, business_id: 2, archived_at: "2026-01-01T00:00:00Z" },
      { id: 4, business_id: 2, archived_at: null },
    ];
    expect(reservableProjects(projects, 2).map((project) => project.id)).toEqual([3, 4]);
  });
});
