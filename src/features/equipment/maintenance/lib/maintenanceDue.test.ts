// @vitest-environment node
import { maintenanceDueText } from "./maintenanceDue";

describe("maintenanceDueText", () => {
  const today = "2026-12-13";
  it.each([
    [{ due_date: "2026-12-13", due_in: -5 }, "Due today · Dec 13, 2026"],
    [{ due_date: "2026-12-14", due_in: null }, "Due in 1 day · Dec 14, 2026"],
    [{ due_date: "2027-01-02", due_in: null }, "Due in 20 days · Jan 2, 2027"],
    [{ due_date: "2026-12-12", due_in: null }, "Overdue by 1 day · Dec 12, 2026"],
    [{ due_date: "2026-03-08", due_in: null }, "Overdue by 280 days · Mar 8, 2026"],
    [{ due_date: "2026-00-10", due_in: 12 }, null],
    [{ due_date: null, due_in: 12.25 }, "Due in 12.3 hours / miles"],
    [{ due_date: null, due_in: -1250 }, "Overdue by 1,250 hours / miles"],
    [{ due_date: null, due_in: 0 }, "Due now by hours / miles"],
    [{ due_date: null, due_in: null }, null],
  ])("%j reads %s", (item, text) => {
    expect(maintenanceDueText(item, today)).toBe(text);
  });
});
