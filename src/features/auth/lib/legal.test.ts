// @vitest-environment node
import { isConsolePath, loginRedirectPath, sanitizeReturnTo } from "./legal";

const ORIGIN = "http://localhost:3000";

describe("sanitizeReturnTo", () => {
  it.each([
    // Accepted targets collapse onto the fixed set; queries are dropped.
    ["/app/settings", "/app/settings"],
    ["/app/settings?tab=1", "/app/settings"],
    ["/app/settings#leave-a-review", "/app/settings#leave-a-review"],
    ["/app/settings?x=1#leave-a-review", "/app/settings#leave-a-review"],
    ["/app/settings#businesses", "/app/settings"],
    ["/console/reviews", "/console/reviews"],
    ["/console/reviews/", "/console"],
    ["/console/customers?x=1", "/console"],
    ["/console", "/console"],
    ["/console/improvements/", "/console"],
    ["/console/../app/settings", "/app/settings"],
    // Everything else is refused.
    ["/app", null],
    ["/app/projects", null],
    ["/console/unknown", null],
    ["//evil.example/console", null],
    ["/\\evil.example/console", null],
    ["https://evil.example/console", null],
    [`${ORIGIN}/console`, null],
    ["console", null],
    ["", null],
    [null, null],
  ])("%j -> %j", (value, expected) => {
    expect(sanitizeReturnTo(value, ORIGIN)).toBe(expected);
  });
});

describe("loginRedirectPath", () => {
  it.each([
    ["/app", "", "", "/login"],
    ["/app/projects", "?x=1", "#y", "/login"],
    ["/app/settings", "", "#leave-a-review", "/login?returnTo=%2Fapp%2Fsettings%23leave-a-review"],
    ["/app/settings", "?a=1", "#other", "/login?returnTo=%2Fapp%2Fsettings"],
    ["/console/customers", "?x=1", "#h", "/login?returnTo=%2Fconsole%2Fcustomers%3Fx%3D1%23h"],
    ["/console/", "", "", "/login?returnTo=%2Fconsole%2F"],
  ])("%s%s%s -> %s", (path, search, hash, expected) => {
    expect(loginRedirectPath(path, search, hash)).toBe(expected);
  });

  it("round-trips a console target through the sanitiser onto /console", () => {
    const redirect = loginRedirectPath("/console/customers", "?x=1", "");
    const returnTo = new URL(redirect, ORIGIN).searchParams.get("returnTo");
    expect(sanitizeReturnTo(returnTo, ORIGIN)).toBe("/console");
  });
});

describe("isConsolePath", () => {
  it("strips one trailing slash but keeps the root", () => {
    expect(isConsolePath("/console/")).toBe(true);
    expect(isConsolePath("/console//")).toBe(false);
    expect(isConsolePath("/")).toBe(false);
  });
});
