// @vitest-environment node
import { makeSubcontractor } from "./testRecords";
import { complianceOn, complianceState, DATED_ITEMS } from "./compliance";
import { registerFigures } from "./registerFigures";

const now = new Date(2026, 5, 10, 12);
const north = new Map([[2, { name: "North Shop" }]]);

describe("registerFigures", () => {
  const active = makeSubcontractor({
    id: 1,
    company_name: "Fresh Co",
    w9_received: true,
    general_liability_expires: "2026-06-20",
  });
  const archived = makeSubcontractor({ id: 2, company_name: "Old Co", archived_at: "2026-01-01T00:00:00Z", is_archived: true });

  it("lists the view's subcontractors with their issues, the same figures again for the same answer", () => {
    const answer = [active, archived];
    const figures = registerFigures(answer, false, north, now);
    expect(figures.listed).toEqual([active]);
    expect(figures.issues.map((issue) => issue.title)).toEqual([
      "Fresh Co (North Shop) - General Liability Expiring Soon",
      "Fresh Co (North Shop) - Workers Comp Expired",
      "Fresh Co (North Shop) - License Expired",
    ]);
    expect(registerFigures(answer, false, north, now)).toBe(figures);
  });

  it("counts again when the view, the businesses or the answer change", () => {
    const answer = [active, archived];
    registerFigures(answer, false, north, now);
    expect(registerFigures(answer, true, north, now).listed).toEqual([archived]);
    const renamed = new Map([[2, { name: "South Shop" }]]);
    expect(registerFigures(answer, false, renamed, now).issues[0].title).toBe(
      "Fresh Co (South Shop) - General Liability Expiring Soon",
    );
    const refetched = [{ ...active, general_liability_waived: true }, archived];
    expect(registerFigures(refetched, false, north, now).issues).toHaveLength(2);
  });

  it("counts the same answer again once the day has turned", () => {
    const answer = [makeSubcontractor({ ...active, general_liability_expires: "2026-06-10" })];
    expect(registerFigures(answer, false, north, now).issues[0].title).toBe(
      "Fresh Co (North Shop) - General Liability Expiring Soon",
    );
    const later = new Date(2026, 5, 10, 23, 59);
    expect(registerFigures(answer, false, north, later)).toBe(registerFigures(answer, false, north, now));
    const nextDay = new Date(2026, 5, 11, 0, 1);
    expect(registerFigures(answer, false, north, nextDay).issues[0].title).toBe(
      "Fresh Co (North Shop) - General Liability Expired",
    );
  });
});

describe("complianceOn", () => {
  it("agrees with complianceState for each kind of date, repeated dates included", () => {
    const register = [null, "2026-06-09", "2026-06-10", "2026-07-10", "2026-07-11", "2026-07-10", "not a date"].map(
      (date, index) =>
        makeSubcontractor({ id: index + 1, general_liability_expires: date, workers_compensation_waived: index % 2 === 0 }),
    );
    const stateOf = complianceOn(now);
    for (const entry of register)
      for (const item of DATED_ITEMS)
        expect(stateOf(entry, item)).toBe(complianceState(entry[item.dateField], entry[item.waiverField], now));
  });
});
