// @vitest-environment node
import type { TimekeepingRate } from "../api/masterTimesheetApi";
import type { ClassCode } from "@/records/timekeeping";
import type { WorkspaceUser } from "@/records/workspaceUsers";
import { payableUsers, rateBody, rateHistory } from "./rateForm";

const user = (id: string, number: number | null, full_name: string): WorkspaceUser => ({
  id,
  tenant_user_id: number,
  email: `${id}@example.test`,
  full_name,
  role: "member",
  is_owner: false,
  is_foreman: false,
  is_active: true,
  is_current_user: false,
});
const USERS = [user("usr_ana", 7, "Ana Ruiz"), user("sso|invited", null, "Omar Moreau"), user("usr_ben", 8, "Ben Okafor")];
const CODES: ClassCode[] = [
  { id: 1, business_id: 2, code: "5551", description: "Roofing", is_active: true },
  { id: 4, business_id: 2, code: "5403", description: "Retired", is_active: false },
];
const rate = (id: number, fields: Partial<TimekeepingRate>): TimekeepingRate => ({
  id,
  user_id: null,
  class_code_id: null,
  amount: "1",
  effective_on: "2026-12-01",
  ...fields,
});

describe("rate form", () => {
  it("sends the subject first, then the date and the amount exactly as typed", () => {
    const pay = rateBody("pay", "7", "2026-12-01", "24.50");
    expect(Object.entries(pay)).toEqual([
      ["user_id", 7],
      ["effective_on", "2026-12-01"],
      ["amount", "24.50"],
    ]);
    expect(JSON.stringify(rateBody("comp", "4", "2026-11-30", "12.3450"))).toBe(
      '{"class_code_id":4,"effective_on":"2026-11-30","amount":"12.3450"}',
    );
  });

  it("offers pay rates only to users with a number in the workspace", () => {
    expect(payableUsers(USERS).map((entry) => entry.full_name)).toEqual(["Ana Ruiz", "Ben Okafor"]);
  });

  it("lists the history newest saving first, with names, codes and what is left of removed subjects", () => {
    const rates = [
      rate(1, { user_id: 7, amount: "22", effective_on: "2026-01-01" }),
      rate(2, { class_code_id: 4, amount: "7.25" }),
      rate(3, { user_id: 990, amount: "21.5" }),
      rate(4, { class_code_id: 99, amount: "12.6" }),
      rate(5, { user_id: 7, amount: "24.75", effective_on: "2025-06-01" }),
    ];
    expect(rateHistory(rates, USERS, CODES).map((entry) => entry.line)).toEqual([
      "Ana Ruiz · $24.75 / Hour · From 2025-06-01",
      "Retained Class Code · $12.6 / $100 Payroll · From 2026-12-01",
      "Former Employee · $21.5 / Hour · From 2026-12-01",
      "5403 · $7.25 / $100 Payroll · From 2026-12-01",
      "Ana Ruiz · $22 / Hour · From 2026-01-01",
    ]);
    expect(rateHistory([], USERS, CODES)).toEqual([]);
  });
});
