// @vitest-environment node
import { BUILD_API_BASE_URL } from "./buildConfig";

describe("build configuration", () => {
  it("names an /api/v1 base without a trailing slash", () => {
    expect(BUILD_API_BASE_URL).toMatch(/^https?:\/\/[^/]+\/api\/v1$/);
  });
});
