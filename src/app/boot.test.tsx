import { act, screen } from "@testing-library/react";
import { createMemoryRouter } from "react-router";
import { QueryClient } from "@tanstack/react-query";
import { bootApplication } from "./boot";
import { useAuthStore } from "../lib/tokenStore";

const calls: string[] = [];
let finishImport: () => void = () => undefined;

vi.mock("../features/auth/nativeSession", () => ({
  importNativeSession: vi.fn(
    () =>
      new Promise<void>((resolve) => {
        calls.push("import");
        finishImport = () => {
          // What the real import does inside the shell: take the native token over.
          useAuthStore.setState({ token: "native-token" });
          resolve();
        };
      }),
  ),
}));
// One provider's module arrives only when a test lets it.
const maintenanceModule = vi.hoisted(() => {
  let arrive: () => void = () => undefined;
  const arrived = new Promise<void>((resolve) => (arrive = resolve));
  return { arrived, arrive: () => arrive() };
});
vi.mock("../features/maintenance/MaintenanceWarning", async () => {
  await maintenanceModule.arrived;
  return { MaintenanceWarning: () => null };
});
vi.mock("@/lib/analytics", () => ({ sendFirstLaunchEvent: vi.fn(async () => void calls.push("first-launch")) }));
vi.mock("../features/auth/NativeSessionSync", () => ({ NativeSessionSync: () => null }));
vi.mock("../features/start/StartPage", () => ({ StartPage: () => <h1>Landing page</h1> }));
vi.mock("./fileDropGuard", () => ({ installFileDropGuard: vi.fn(() => (calls.push("drop-guard"), () => undefined)) }));
vi.mock("./serviceWorkerRegistration", () => ({ registerServiceWorker: vi.fn(() => calls.push("service-worker")) }));

function TokenProbe() {
  const token = useAuthStore((state) => state.token);
  return <p>token: {token ?? "none"}</p>;
}

function testRouter() {
  return createMemoryRouter([{ path: "*", element: <TokenProbe /> }]);
}

beforeEach(() => {
  // The providers (maintenance status, update checks) may ask the service; it never answers here.
  vi.stubGlobal(
    "fetch",
    vi.fn(() => new Promise(() => undefined)),
  );
  calls.length = 0;
  document.body.innerHTML = '<div id="root"></div>';
  useAuthStore.setState({ token: null });
});
afterEach(() => vi.unstubAllGlobals());

describe("bootApplication", () => {
  it.each(["/start", "/start/", "/start//"])("serves %s as the landing page alone", async (path) => {
    window.history.replaceState(null, "", path);
    await act(() => bootApplication({ queryClient: new QueryClient(), router: testRouter() }));
    expect(await screen.findByRole("heading", { name: "Landing page" }, { timeout: 5000 })).toBeInTheDocument();
    expect(calls).toEqual(["service-worker"]);
    expect(screen.queryByText(/token:/)).not.toBeInTheDocument();
  });

  it("renders the application only after the native session import and the providers' modules, with its token", async () => {
    window.history.replaceState(null, "", "/app");
    let booted = false;
    const boot = bootApplication({ queryClient: new QueryClient(), router: testRouter() }).then(() => (booted = true));
    await act(async () => undefined);
    expect(calls).toEqual(["drop-guard", "first-launch", "import"]);
    expect(document.getElementById("root")).toBeEmptyDOMElement();
    expect(booted).toBe(false);

    await act(async () => finishImport());
    // Rendered now, the screen would wait on the maintenance notice's fallback.
    expect(document.getElementById("root")).toBeEmptyDOMElement();
    expect(booted).toBe(false);

    await act(async () => {
      maintenanceModule.arrive();
      await boot;
    });
    expect(await screen.findByText("token: native-token", undefined, { timeout: 5000 })).toBeInTheDocument();
    expect(calls.at(-1)).toBe("service-worker");
  });
});
