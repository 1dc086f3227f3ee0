// @vitest-environment node
import { afterEach, vi } from "vitest";
import { makeSubcontractor } from "./testRecords";
import {
  complianceIssues,
  complianceState,
  copyTarget,
  daysUntil,
  overallInsuranceState,
  subcontractorSummary,
  w9State,
  type ComplianceState,
} from "./compliance";

afterEach(() => {
  vi.unstubAllEnvs();
});

/** A local wall-clock instant in the zone currently set in TZ. */
const localNoon = (year: number, month: number, day: number, hour = 12) => new Date(year, month - 1, day, hour);

describe("complianceState", () => {
  it.each<[string, string, number, number, number, string | null, boolean, ComplianceState]>([
    ["today", "America/Denver", 2026, 6, 10, "2026-06-10", false, "expiring"],
    ["in 30 days", "America/Denver", 2026, 6, 10, "2026-07-10", false, "expiring"],
    ["in 31 days", "America/Denver", 2026, 6, 10, "2026-07-11", false, "current"],
    ["yesterday", "America/Denver", 2026, 6, 10, "2026-06-09", false, "expired"],
    ["no date", "America/Denver", 2026, 6, 10, null, false, "expired"],
    ["waived with an old date", "America/Denver", 2026, 6, 10, "2020-01-01", true, "waived"],
    // 30 calendar days across the spring change: the lost hour must not make it 29.
    ["30 days over spring forward", "America/New_York", 2026, 3, 1, "2026-03-31", false, "expiring"],
    ["31 days over spring forward", "America/New_York", 2026, 3, 1, "2026-04-01", false, "current"],
    ["30 days over fall back", "Europe/Berlin", 2026, 10, 20, "2026-11-19", false, "expiring"],
    ["31 days over fall back", "Europe/Berlin", 2026, 10, 20, "2026-11-20", false, "current"],
  ])("%s (%s)", (_name, zone, year, month, day, date, waived, expected) => {
    vi.stubEnv("TZ", zone);
    expect(complianceState(date, waived, localNoon(year, month, day))).toBe(expected);
  });

  it("counts from the device's local date, not the UTC one", () => {
    vi.stubEnv("TZ", "Pacific/Auckland");
    // 08:00 on June 11 in Auckland is still June 10 in UTC.
    const now = localNoon(2026, 6, 11, 8);
    expect(daysUntil("2026-06-10", now)).toBe(-1);
    expect(complianceState("2026-06-10", false, now)).toBe("expired");
    expect(daysUntil("2026-03-29", localNoon(2026, 3, 28, 23))).toBe(1);
  });
});

describe("insurance and W-9", () => {
  it.each<[ComplianceState[], ComplianceState]>([
    [["waived", "waived"], "current"],
    [["waived", "current"], "current"],
    [["waived", "expiring"], "expiring"],
    [["expiring", "expired"], "expired"],
    [["current", "current"], "current"],
  ])("%j folds into %s", (states, expected) => {
    expect(overallInsuranceState(states)).toBe(expected);
  });

  it.each([
    [{ w9_received: false, w9_waived: false }, "expired"],
    [{ w9_received: true, w9_waived: false }, "current"],
    [{ w9_received: false, w9_waived: true }, "waived"],
    [{ w9_received: true, w9_waived: true }, "waived"],
  ] as const)("W-9 %j is %s", (fields, expected) => {
    expect(w9State(fields)).toBe(expected);
  });
});

describe("summary and issues", () => {
  const now = new Date(2026, 5, 10, 12);
  const businesses = new Map([[2, { name: "North Shop" }]]);
  const register = [
    makeSubcontractor({ id: 1, company_name: "Fresh Co" }),
    makeSubcontractor({
      id: 2,
      company_name: "Waived Co",
      preferred: true,
      general_liability_waived: true,
      general_liability_expires: "2020-01-01",
      workers_compensation_expires: "2026-06-20",
      license_expiration: "2027-01-01",
      w9_received: true,
    }),
    makeSubcontractor({
      id: 3,
      company_name: "Sleepy Co",
      status: "inactive",
      license_expiration: "2026-01-01",
      general_liability_expires: "2027-01-01",
      workers_compensation_expires: "2027-01-01",
      w9_waived: true,
    }),
    makeSubcontractor({
      id: 4,
      company_name: "Gone Co",
      business_id: 99,
      is_archived: true,
      archived_at: "2026-01-01T00:00:00Z",
    }),
    makeSubcontractor({
      id: 5,
      company_name: "Far Co",
      business_id: 99,
      general_liability_waived: true,
      workers_compensation_waived: true,
      license_waived: true,
      w9_received: true,
    }),
  ];

  it("counts active, unarchived subcontractors only", () => {
    expect(subcontractorSummary(register, 4200, now)).toEqual({
      active: 3,
      preferred: 1,
      insuranceCurrent: 1,
      insuranceExpiringSoon: 1,
      insuranceExpired: 1,
      w9Missing: 1,
      totalPaidThisYear: 4200,
    });
    expect(subcontractorSummary([], undefined, now).totalPaidThisYear).toBe(0);
  });

  it("lists issues of every status in list order, with Unknown for a missing business", () => {
    expect(complianceIssues(register, businesses, now)).toEqual([
      { id: "1:gl", title: "Fresh Co (North Shop) - General Liability Expired" },
      { id: "1:wc", title: "Fresh Co (North Shop) - Workers Comp Expired" },
      { id: "1:license", title: "Fresh Co (North Shop) - License Expired" },
      { id: "1:w9", title: "Fresh Co (North Shop) - W-9 missing" },
      { id: "2:wc", title: "Waived Co (North Shop) - Workers Comp Expiring Soon" },
      { id: "3:license", title: "Sleepy Co (North Shop) - License Expired" },
    ]);
    expect(
      complianceIssues(
        [
          makeSubcontractor({
            business_id: 99,
            w9_waived: true,
            general_liability_waived: true,
            workers_compensation_waived: true,
          }),
        ],
        businesses,
        now,
      ),
    ).toEqual([{ id: "1:license", title: "Acme Electric (Unknown) - License Expired" }]);
  });

  it("copies the selected issues when any current one is selected, else all", () => {
    const issues = complianceIssues(register, businesses, now);
    expect(copyTarget(issues, new Set())).toHaveLength(6);
    expect(copyTarget(issues, new Set(["gone:gl"]))).toHaveLength(6);
    expect(copyTarget(issues, new Set(["3:license", "1:gl", "gone:gl"])).map((issue) => issue.id)).toEqual(["1:gl", "3:license"]);
  });
});
