// @vitest-environment node
import { describe, expect, it } from "vitest";
import { APP_LINK_ORIGIN, androidDeepLinkTarget } from "./androidDeepLinks";

function stateToken(payload: unknown): string {
  const json = Buffer.from(JSON.stringify(payload)).toString("base64url");
  return `header.${json}.signature`;
}

const ANDROID_STATE = stateToken({ provider: "google", return_client: "android" });
const WEB_STATE = stateToken({ provider: "google", return_client: "web" });
const O = APP_LINK_ORIGIN;

describe("androidDeepLinkTarget", () => {
  it("uses the service's production web origin", () => {
    expect(O).toBe("https://api.velmora.app");
  });

  it.each([
    // App links of the web origin
    [`${O}/app/`, "/app"],
    [`${O}/app`, "/app"],
    [`${O}/app/leads`, "/app/leads"],
    [`${O}/app/leads?x=1`, null],
    [`${O}/app/leads#top`, null],
    [`${O}/app/command-center`, "/app/command-center"],
    [`${O}/app/command-center?workflow=daily-close`, "/app/command-center?workflow=daily-close"],
    [`${O}/app/command-center?workflow=daily-close&x=1`, null],
    [`${O}/app/command-center?workflow=weekly`, null],
    [`${O}/app/command-center#x`, null],
    [`${O}/app/projects`, "/app/projects"],
    [`${O}/app/projects?projectId=42`, "/app/projects?projectId=42"],
    [`${O}/app/projects?projectId=012`, null],
    [`${O}/app/projects?projectId=0`, null],
    [`${O}/app/projects?projectId=42&tab=x`, null],
    [`${O}/app/projects?projectId=9007199254740993`, null],
    [`${O}/app/projects?projectId=1e3`, null],
    [`${O}/app/settings`, "/app/settings"],
    [`${O}/app/settings#businesses`, "/app/settings#businesses"],
    [`${O}/app/settings#other`, null],
    [`${O}/app/settings?tab=1`, null],
    [`${O}/app/unknown`, null],
    // Path tricks and foreign addresses
    [`${O}/app/%61pp`, null],
    [`${O}/%61pp`, null],
    [`${O}/app/../app/leads`, null],
    [`${O}/app/./leads`, null],
    [`${O}//app`, null],
    [`${O}/app\\leads`, null],
    [`${O}:443/app`, null],
    [`${O}.evil.test/app`, null],
    ["https://user@api.velmora.app/app", null],
    ["http://api.velmora.app/app", null],
    ["https://evil.test/app", null],
    [`${O}/app/${"a".repeat(16384)}`, null],
    ["not a url", null],
  ])("%s → %s", (address, expected) => {
    expect(androidDeepLinkTarget(address)).toBe(expected);
  });

  it("routes a calendar authorisation return to the calendar page with only code or error and state", () => {
    const query = new URLSearchParams({ code: "abc", state: ANDROID_STATE, scope: "email" }).toString();
    expect(androidDeepLinkTarget(`velmora-app://calendar/oauth?${query}`)).toBe(
      `/app/calendar?${new URLSearchParams({ code: "abc", state: ANDROID_STATE }).toString()}`,
    );
    const denied = new URLSearchParams({ error: "access_denied", state: ANDROID_STATE, error_description: "no" });
    expect(androidDeepLinkTarget(`${O}/app/calendar?${denied.toString()}`)).toBe(
      `/app/calendar?${new URLSearchParams({ error: "access_denied", state: ANDROID_STATE }).toString()}`,
    );
  });

  it.each([
    ["both code and error", { code: "a", error: "b", state: ANDROID_STATE }],
    ["neither code nor error", { state: ANDROID_STATE }],
    ["a web return client", { code: "a", state: WEB_STATE }],
    ["an unreadable state", { code: "a", state: "x.not-json.y" }],
    ["an empty state", { code: "a", state: "" }],
    ["an unknown key", { code: "a", state: ANDROID_STATE, redirect: "x" }],
    ["an empty code", { code: "", state: ANDROID_STATE }],
  ])("refuses a calendar return with %s", (_label, params) => {
    const query = new URLSearchParams(params as Record<string, string>).toString();
    expect(androidDeepLinkTarget(`velmora-app://calendar/oauth?${query}`)).toBeNull();
  });

  it("refuses repeated keys, fragments and other custom-scheme hosts", () => {
    const good = new URLSearchParams({ code: "a", state: ANDROID_STATE }).toString();
    expect(androidDeepLinkTarget(`velmora-app://calendar/oauth?${good}&code=b`)).toBeNull();
    expect(androidDeepLinkTarget(`velmora-app://calendar/oauth?${good}&state=${ANDROID_STATE}`)).toBeNull();
    expect(androidDeepLinkTarget(`velmora-app://calendar/oauth?${good}#x`)).toBeNull();
    expect(androidDeepLinkTarget(`velmora-app://authenticate/oauth?${good}`)).toBeNull();
    expect(androidDeepLinkTarget(`velmora-app://calendar/other?${good}`)).toBeNull();
    expect(androidDeepLinkTarget(`velmora-app://calendar:99/oauth?${good}`)).toBeNull();
    expect(androidDeepLinkTarget(`velmora-app://calendar/oauth?${good}`)).toMatch(/^\/app\/calendar\?code=a&state=/);
  });
});
