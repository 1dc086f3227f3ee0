// @vitest-environment node
import type { BusinessList } from "@/records/businesses";
import type { WorkspaceUser } from "@/records/workspaceUsers";
import type { TimeEntry } from "@/records/timekeeping";
import { businessInUse, selectedUser, shownView, timesheetZone, viewChoices } from "./timesheetView";

const OWNER = { role: "admin", is_owner: true };
const OWNER_MEMBER = { role: "member", is_owner: true };
const ADMIN = { role: "admin", is_owner: false };
const MEMBER = { role: "member", is_owner: false };

describe("timesheet view choice", () => {
  it.each([
    [OWNER, null, "master"],
    [OWNER, "daily", "daily"],
    [OWNER, "mine", "mine"],
    [OWNER_MEMBER, null, "master"],
    [OWNER_MEMBER, "daily", "master"],
    [ADMIN, null, "mine"],
    [ADMIN, "daily", "daily"],
    [ADMIN, "master", "mine"],
    [MEMBER, "daily", "mine"],
    [MEMBER, "master", "mine"],
  ] as const)("%j choosing %s sees %s", (user, chosen, view) => {
    expect(shownView(user, chosen)).toBe(view);
  });

  it("offers the switch to administrators only, Master to the owner", () => {
    expect(viewChoices(OWNER).map((choice) => choice.label)).toEqual(["Master Timesheet", "Daily Timesheets", "My Timesheet"]);
    expect(viewChoices(ADMIN).map((choice) => choice.label)).toEqual(["Daily Timesheets", "My Timesheet"]);
    expect(viewChoices(MEMBER)).toEqual([]);
    expect(viewChoices(OWNER_MEMBER)).toEqual([]);
  });
});

describe("business, zone and employee in use", () => {
  const list = (fields: Partial<BusinessList>) =>
    ({
      businesses: [
        { id: 2, timezone: "America/Denver" },
        { id: 3, timezone: "America/Phoenix" },
        { id: 4, timezone: "" },
      ],
      active_business_id: null,
      primary_business_id: null,
      ...fields,
    }) as BusinessList;

  it.each([
    [list({ active_business_id: 3, primary_business_id: 2 }), 4, 4],
    [list({ active_business_id: 3, primary_business_id: 2 }), null, 3],
    [list({ primary_business_id: 2 }), null, 2],
    [list({}), null, 2],
    [{ businesses: [], active_business_id: null, primary_business_id: null }, null, null],
    [undefined, null, null],
  ])("%#", (businesses, chosen, expected) => {
    expect(businessInUse(businesses as BusinessList | undefined, chosen)).toBe(expected);
  });

  it("takes the business's zone, else the first own entry's, else the device's", () => {
    const own = [{ timezone: "America/Chicago" }] as TimeEntry[];
    expect(timesheetZone(list({}), 3, own)).toBe("America/Phoenix");
    expect(timesheetZone(list({}), 4, own)).toBe("America/Chicago");
    expect(timesheetZone(undefined, null, undefined)).toBe(Intl.DateTimeFormat().resolvedOptions().timeZone);
  });

  it("shows the chosen user, else the first member even after an administrator, else the first user", () => {
    const user = (id: string, role: "admin" | "member") => ({ id, role }) as WorkspaceUser;
    const users = [user("a", "admin"), user("b|1", "member"), user("c", "member")];
    expect(selectedUser(users, "c")?.id).toBe("c");
    expect(selectedUser(users, "")?.id).toBe("b|1");
    expect(selectedUser(users, "gone")?.id).toBe("b|1");
    expect(selectedUser([user("a", "admin")], "")?.id).toBe("a");
    expect(selectedUser([], "")).toBeUndefined();
  });
});
