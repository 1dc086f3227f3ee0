import type { UserPermissions } from "@/records/workspaceUsers";
import { areaTicked, currentRole, downloadEditable, downloadTicked, newDmTicked, overridesToSave } from "./permissionSwitches";

const stored = (fields: Partial<UserPermissions> = {}): UserPermissions => ({
  role: "member",
  is_owner: false,
  permissions: [],
  overrides: {},
  ...fields,
});

describe("permission switches", () => {
  it.each([
    ["admin", stored({ role: "admin", overrides: { foreman: true } }), "admin"],
    ["foreman flag", stored({ overrides: { foreman: true } }), "foreman"],
    ["foreman flag switched off", stored({ overrides: { foreman: false } }), "employee"],
    ["plain member", stored(), "employee"],
  ] as const)("reads the current role of a %s", (_name, permissions, role) => {
    expect(currentRole(permissions)).toBe(role);
  });

  it("ticks an area by the unsaved switch, else by the computed list", () => {
    const member = stored({ permissions: ["documents", "leads"] });
    expect(areaTicked(member, {}, "leads")).toBe(true);
    expect(areaTicked(member, { leads: false }, "leads")).toBe(false);
    expect(areaTicked(member, { equipment: true }, "equipment")).toBe(true);
    expect(areaTicked(member, {}, "equipment")).toBe(false);
  });

  it.each([
    ["allowed by default", stored({ permissions: ["documents"] }), {}, true, true],
    ["stored off", stored({ permissions: ["documents"], overrides: { documents_download: false } }), {}, false, true],
    [
      "unsaved on over stored off",
      stored({ permissions: ["documents"], overrides: { documents_download: false } }),
      { documents_download: true },
      true,
      true,
    ],
    ["kept but locked while Documents is off", stored({ overrides: { documents_download: false } }), {}, false, false],
    ["locked once Documents is switched off", stored({ permissions: ["documents"] }), { documents: false }, true, false],
    ["editable once Documents is switched on", stored(), { documents: true }, true, true],
  ])("Allow Download: %s", (_name, permissions, unsaved, ticked, editable) => {
    expect(downloadTicked(permissions, unsaved)).toBe(ticked);
    expect(downloadEditable(permissions, unsaved)).toBe(editable);
  });

  it.each([
    ["an admin", stored({ role: "admin" }), {}, true],
    ["a foreman", stored({ overrides: { foreman: true } }), {}, true],
    ["an employee", stored(), {}, false],
    ["an employee switched on", stored({ overrides: { chat_initiate: true } }), {}, true],
    ["a foreman switched off", stored({ overrides: { foreman: true, chat_initiate: false } }), {}, false],
    ["an unsaved switch", stored({ role: "admin" }), { chat_initiate: false }, false],
  ])("New DM for %s", (_name, permissions, unsaved, ticked) => {
    expect(newDmTicked(permissions, unsaved)).toBe(ticked);
  });

  it("saves the stored overrides with the touched switches laid over them", () => {
    const member = stored({ permissions: ["documents"], overrides: { documents: true, foreman: true, chat_initiate: false } });
    expect(overridesToSave(member, { documents_download: false })).toEqual({
      documents: true,
      foreman: true,
      chat_initiate: false,
      documents_download: false,
    });
    expect(overridesToSave(stored({ permissions: ["documents"] }), { leads: true })).toEqual({ leads: true });
    expect(overridesToSave(member, { documents: false })).toEqual({ documents: false, foreman: true, chat_initiate: false });
  });
});
