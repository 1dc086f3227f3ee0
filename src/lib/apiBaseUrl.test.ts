// @vitest-environment node
import { DEFAULT_API_BASE_URL, resolveApiBaseUrl } from "./apiBaseUrl";

const desktop = { allowLocalApi: false, isDevelopment: false, isDesktopShell: true };
const browser = { allowLocalApi: false, isDevelopment: false, isDesktopShell: false };

describe("resolveApiBaseUrl", () => {
  it.each([
    ["desktop, remote host", desktop, " https://api.example.com/api/v1 ", "https://api.example.com/api/v1"],
    ["desktop, localhost with port", desktop, "http://localhost:8787/api/v1", DEFAULT_API_BASE_URL],
    ["desktop, loopback upper case", desktop, "HTTP://127.0.0.1/api/v1", DEFAULT_API_BASE_URL],
    ["desktop, loopback without path", desktop, "https://127.0.0.1:9000", DEFAULT_API_BASE_URL],
    [
      "desktop, host merely beginning with localhost.",
      desktop,
      "https://localhost.example.com/api/v1",
      "https://localhost.example.com/api/v1",
    ],
    [
      "desktop, local API allowed",
      { ...desktop, allowLocalApi: true },
      "http://127.0.0.1:8787/api/v1",
      "http://127.0.0.1:8787/api/v1",
    ],
    ["desktop, development", { ...desktop, isDevelopment: true }, "http://127.0.0.1:8787/api/v1", "http://127.0.0.1:8787/api/v1"],
    ["desktop, empty", { ...desktop, allowLocalApi: true }, "   ", DEFAULT_API_BASE_URL],
    ["browser, loopback", browser, "http://127.0.0.1:8787/api/v1", "http://127.0.0.1:8787/api/v1"],
    ["browser, empty", browser, "", DEFAULT_API_BASE_URL],
    ["browser, absent", browser, undefined, DEFAULT_API_BASE_URL],
  ])("%s", (_name, inputs, configuredUrl, expected) => {
    expect(resolveApiBaseUrl({ ...inputs, configuredUrl })).toBe(expected);
  });

  it("defaults to an https service base ending in /api/v1", () => {
    expect(DEFAULT_API_BASE_URL).toMatch(/^https:\/\/[^/]+\/api\/v1$/);
  });
});
