// @vitest-environment node
import type { BusinessList } from "@/records/businesses";
import { newEmployeeRequest, serviceGivesBusinessAccess } from "./newEmployee";

describe("the new employee request", () => {
  it.each([
    ["admin", "admin"],
    ["foreman", "foreman"],
    ["member", "employee"],
  ])("maps the Role field %s to the role %s", (field, role) => {
    expect(newEmployeeRequest({ name: "A", email: "a@b.test", role: field }, 2, []).role).toBe(role);
  });

  it("trims the name and e-mail and never lists the primary among the additional businesses", () => {
    expect(newEmployeeRequest({ name: "  Rosa Diaz ", email: " rosa@example.test ", role: "member" }, 3, [2, 3, 4])).toEqual({
      full_name: "Rosa Diaz",
      email: "rosa@example.test",
      role: "employee",
      primary_business_id: 3,
      additional_business_ids: [2, 4],
    });
    expect(newEmployeeRequest({ name: "   ", email: "x@example.test", role: "member" }, 3, []).full_name).toBe("");
  });

  it("refuses only a business list without the primary key at all", () => {
    const list = (fields: object) => ({ businesses: [], active_business_id: 2, ...fields }) as unknown as BusinessList;
    expect(serviceGivesBusinessAccess(list({}))).toBe(false);
    expect(serviceGivesBusinessAccess(list({ primary_business_id: null }))).toBe(true);
    expect(serviceGivesBusinessAccess(list({ primary_business_id: 2 }))).toBe(true);
    expect(serviceGivesBusinessAccess(undefined)).toBe(true);
  });
});
