import { getMobileShellBridge, isDesktopShellRuntime, isMobileShellRuntime, type MobileShellBridge } from "./runtime";

const IPHONE = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15";
const DESKTOP_LINUX = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)";

function setUserAgent(value: string) {
  Object.defineProperty(window.navigator, "userAgent", { value, configurable: true });
}

afterEach(() => {
  delete window.__VELMORA_IPC__;
  delete window.__VELMORA_MOBILE__;
  delete (window as { webkit?: unknown }).webkit;
  setUserAgent(DESKTOP_LINUX);
});

describe("isDesktopShellRuntime", () => {
  it("follows the presence of the shell's bridge object", () => {
    expect(isDesktopShellRuntime()).toBe(false);
    window.__VELMORA_IPC__ = { invoke: vi.fn(), listen: vi.fn(), metadata: { currentWindow: { label: "main" } } };
    expect(isDesktopShellRuntime()).toBe(true);
    expect(isMobileShellRuntime()).toBe(false);
  });
});

describe("isMobileShellRuntime", () => {
  it.each<[string, MobileShellBridge | undefined, string, boolean, boolean]>([
    ["a plain browser", undefined, DESKTOP_LINUX, false, false],
    ["a bridge reporting a native platform", { isNativePlatform: () => true }, DESKTOP_LINUX, false, true],
    ["a bridge reporting android", { isNativePlatform: () => false, getPlatform: () => "android" }, DESKTOP_LINUX, false, true],
    ["a bridge reporting the web", { isNativePlatform: () => false, getPlatform: () => "web" }, DESKTOP_LINUX, false, false],
    [
      "a bridge whose calls throw",
      {
        isNativePlatform: () => {
          throw new Error("x");
        },
      },
      DESKTOP_LINUX,
      false,
      false,
    ],
    ["an iPhone with the native handler", undefined, IPHONE, true, true],
    ["an iPhone without the native handler", undefined, IPHONE, false, false],
    ["the handler without an Apple device", undefined, DESKTOP_LINUX, true, false],
    ["a device word inside another word", undefined, "Mozilla/5.0 (XiPhoneX)", true, false],
  ])("%s", (_name, bridge, userAgent, handler, expected) => {
    if (bridge) window.__VELMORA_MOBILE__ = bridge;
    if (handler) (window as { webkit?: unknown }).webkit = { messageHandlers: { bridge: {} } };
    setUserAgent(userAgent);
    expect(isMobileShellRuntime()).toBe(expected);
    expect(getMobileShellBridge()).toBe(bridge);
  });
});
