import { render, screen, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";
import { AreaGuard, PERMISSION_AREAS, hasAreaAccess, isNavItemVisible, roleLabel, type PermissionSubject } from "./permissions";
import { NAV_ITEM_IDS } from "./navigation/navigationPreferences";
// The guard reads the user through GET /auth/me, its only request.
import * as api from "./api";

const owner: PermissionSubject = { is_owner: true, role: "member" };
const admin: PermissionSubject = { role: "admin" };
const adminEmptyList: PermissionSubject = { role: "admin", permissions: [] };
const member: PermissionSubject = { role: "member" };
const memberNullList: PermissionSubject = { role: "member", permissions: null };
const memberCalendar: PermissionSubject = { role: "member", permissions: ["calendar", "intelligence"] };
const emptyList: PermissionSubject = { role: "member", permissions: [] };

describe("hasAreaAccess", () => {
  it.each([
    ["nobody", null, "feedback", false],
    ["an owner whose role is member", owner, "finance", true],
    ["an owner", owner, "timeline", true],
    ["an admin without a list", admin, "finance", true],
    ["an admin with an empty list", adminEmptyList, "finance", false],
    ["an admin with an empty list", adminEmptyList, "projects", false],
    ["a member without a list", member, "projects", true],
    ["a member without a list", member, "timekeeping", true],
    ["a member without a list", member, "calendar", false],
    ["a member with a null list", memberNullList, "timekeeping", true],
    ["a member granted calendar", memberCalendar, "calendar", true],
    ["a member granted calendar", memberCalendar, "finance", false],
    ["a member granted calendar (explicit list replaces defaults)", memberCalendar, "projects", false],
    ["anyone signed in, even with an empty list", emptyList, "feedback", true],
  ] as const)("%s → %s is %s", (_who, user, area, expected) => {
    expect(hasAreaAccess(user, area)).toBe(expected);
  });
});

describe("roleLabel", () => {
  it.each([
    [{ is_owner: true, is_foreman: true, role: "member" }, "Owner"],
    [{ role: "admin", is_foreman: true }, "Admin"],
    [{ role: "member", is_foreman: true }, "Foreman"],
    [{ role: "member" }, "Employee"],
  ] as const)("%o → %s", (user, label) => {
    expect(roleLabel(user)).toBe(label);
  });
});

describe("PERMISSION_AREAS", () => {
  it("offers the twelve grantable areas in order with their labels", () => {
    expect(PERMISSION_AREAS.map((area) => area.key)).toEqual([
      "forms",
      "finance",
      "contacts",
      "calendar",
      "equipment",
      "documents",
      "leads",
      "subcontractors",
      "command_center",
      "project_templates",
      "intelligence",
      "timeline",
    ]);
    expect(PERMISSION_AREAS.find((area) => area.key === "intelligence")?.label).toBe("Intelligence / Labor Accuracy / Search");
  });
});

function visibleIds(user: PermissionSubject | null) {
  return NAV_ITEM_IDS.filter((id) => isNavItemVisible(user, { id }));
}

describe("isNavItemVisible", () => {
  const always = ["time-clock", "timesheets", "chat", "projects", "feedback", "settings"];

  it.each([
    ["no user", null, []],
    ["an admin with an empty list", adminEmptyList, ["home", ...always, "employees"]],
    ["a member without a list", member, always],
    ["an owner whose role is member", owner, NAV_ITEM_IDS.filter((id) => id !== "home" && id !== "employees")],
    ["an admin without a list", admin, [...NAV_ITEM_IDS]],
    ["a member granted calendar and intelligence", memberCalendar, [...always, "calendar", "estimate-accuracy", "intelligence"]],
    [
      "a member granted command_center and project_templates",
      { role: "member", permissions: ["command_center", "project_templates"] },
      [...always, "command-center", "project-templates"],
    ],
  ] as const)("%s", (_who, user, expected) => {
    expect(new Set(visibleIds(user))).toEqual(new Set(expected));
  });
});

describe("AreaGuard", () => {
  afterEach(() => vi.restoreAllMocks());

  function renderGuard(area: "calendar") {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    return render(
      <QueryClientProvider client={client}>
        <AreaGuard area={area}>
          <p>Calendar content</p>
        </AreaGuard>
      </QueryClientProvider>,
    );
  }

  it("checks first, then shows the page to a user with the area", async () => {
    vi.spyOn(api, "apiRequest").mockResolvedValue({ ...memberCalendar, email: "a@b.c" } as never);
    renderGuard("calendar");
    expect(screen.getByText("Checking access…")).toBeInTheDocument();
    expect(await screen.findByText("Calendar content")).toBeInTheDocument();
  });

  it("denies a user without the area, and when the user cannot be loaded", async () => {
    const spy = vi.spyOn(api, "apiRequest").mockResolvedValue({ ...member, email: "a@b.c" } as never);
    const first = renderGuard("calendar");
    expect(await screen.findByRole("alert")).toHaveTextContent("Your Owner has not granted access to this area.");
    first.unmount();
    spy.mockRejectedValue(new Error("offline"));
    renderGuard("calendar");
    await waitFor(() => expect(screen.getByRole("alert")).toBeInTheDocument());
    expect(screen.queryByText("Calendar content")).not.toBeInTheDocument();
  });

  it("lets the user in after a grant within the 15 s refetch", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      const spy = vi.spyOn(api, "apiRequest").mockResolvedValue({ ...member } as never);
      renderGuard("calendar");
      expect(await screen.findByRole("alert")).toBeInTheDocument();
      spy.mockResolvedValue({ ...memberCalendar } as never);
      await vi.advanceTimersByTimeAsync(15_000);
      expect(await screen.findByText("Calendar content")).toBeInTheDocument();
    } finally {
      vi.useRealTimers();
    }
  });
});
