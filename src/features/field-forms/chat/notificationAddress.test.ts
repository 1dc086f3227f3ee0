// @vitest-environment node
import { notificationIdForUrl, safeNotificationUrl } from "./notificationAddress";

const UUID = "0f8b6c1e-2a3d-4e5f-8a9b-0c1d2e3f4a5b";

describe("safeNotificationUrl", () => {
  it.each([
    [`/app/chat?notificationId=${UUID}`, true],
    [`/app/calendar?reminderId=${UUID}`, true],
    [`/app/chat?notificationId=${UUID.toUpperCase()}`, false],
    [`/app/chat?notificationId=${UUID}&peerId=4`, false],
    [`https://evil.example/app/chat?notificationId=${UUID}`, false],
    [`//evil.example/app/chat?notificationId=${UUID}`, false],
    [`/app/chat?notificationId=${UUID}\n`, false],
    [`/app/calendar?notificationId=${UUID}`, false],
    [`/app/chat?notificationId=${UUID.replaceAll("-", "")}`, false],
    ["javascript:alert(1)", false],
    [42, false],
    [undefined, false],
  ])("%s accepted: %s", (value, accepted) => {
    expect(safeNotificationUrl(value)).toBe(accepted ? value : undefined);
  });
});

describe("notificationIdForUrl", () => {
  it("is the 31-bit FNV-1a hash: stable, distinct per address, in range", () => {
    expect(notificationIdForUrl("abc")).toBe(440920331);
    const first = notificationIdForUrl(`/app/chat?notificationId=${UUID}`);
    const second = notificationIdForUrl(`/app/chat?notificationId=${UUID.replace("0f", "1f")}`);
    expect(notificationIdForUrl(`/app/chat?notificationId=${UUID}`)).toBe(first);
    expect(second).not.toBe(first);
    for (const id of [first, second, notificationIdForUrl(""), notificationIdForUrl("é漢😀".repeat(50))]) {
      expect(Number.isInteger(id) && id >= 0 && id < 2 ** 31).toBe(true);
    }
  });
});
