// @vitest-environment node
import packageManifest from "../../package.json";
import { APP_VERSION } from "./appVersion";

describe("APP_VERSION", () => {
  it("is the package version, which the build record also carries", () => {
    expect(APP_VERSION).toBe("2.4.4");
    expect(packageManifest.version).toBe(APP_VERSION);
  });
});
