// @vitest-environment node
import { describe, expect, it } from "vitest";
import { inAppPath } from "./inAppPath";

describe("inAppPath", () => {
  it.each([
    ["/app/projects", "/app/projects"],
    ["/app/timeline?category=notes#top", "/app/timeline?category=notes#top"],
    ["/", "/"],
    ["/app//projects", "/app//projects"],
  ])("follows the interface path %j", (url, expected) => {
    expect(inAppPath(url)).toBe(expected);
  });

  it.each([
    "//evil.example/app",
    "/\\evil.example",
    "https://evil.example/app",
    "javascript:alert(1)",
    "app/projects",
    " /app/projects",
    "/\t/evil.example",
    "/\n/evil.example",
    "",
    null,
    undefined,
    42,
    { toString: () => "/app" },
  ])("refuses %j", (url) => {
    expect(inAppPath(url)).toBeNull();
  });
});
