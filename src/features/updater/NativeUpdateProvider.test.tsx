import { act, render, renderHook, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useAuthStore } from "../../lib/tokenStore";
import { installFakeDesktopShell, type FakeDesktopShell } from "@/test/fakeDesktopShell";
import { NativeUpdateProvider, useNativeUpdater, type NativeUpdater } from "./NativeUpdateProvider";
import { desktopUpdateFacility, type AvailableUpdate, type DownloadEvent } from "./updateFacility";

vi.mock("./updateFacility", () => ({
  desktopUpdateFacility: { check: vi.fn(), relaunch: vi.fn() },
}));

const facility = vi.mocked(desktopUpdateFacility);
const originalStore = useAuthStore.getState();
let shell: FakeDesktopShell | null = null;

function onMac() {
  shell = installFakeDesktopShell("token");
  vi.spyOn(navigator, "platform", "get").mockReturnValue("MacIntel");
}

function makeUpdate(
  install: (onEvent: (event: DownloadEvent) => void) => Promise<void> = async () => undefined,
): AvailableUpdate {
  return {
    version: "2.5.0",
    currentVersion: "2.4.4",
    body: "• Faster sync\n• Fixed time clock",
    downloadAndInstall: vi.fn(install),
  };
}

let updater: NativeUpdater;
function Probe() {
  updater = useNativeUpdater();
  return (
    <p data-testid="probe">
      {updater.stage}|{updater.statusMessage ?? ""}
    </p>
  );
}

function renderProvider() {
  return render(
    <NativeUpdateProvider>
      <Probe />
    </NativeUpdateProvider>,
  );
}

const probe = () => screen.getByTestId("probe").textContent;

beforeEach(() => {
  useAuthStore.setState({ ...originalStore, token: null });
  facility.check.mockReset();
  facility.relaunch.mockReset();
});

afterEach(() => {
  shell?.uninstall();
  shell = null;
  vi.unstubAllEnvs();
  vi.restoreAllMocks();
});

describe("update checks where updates are not offered", () => {
  it("answers a stand-by value outside the provider", async () => {
    const { result } = renderHook(() => useNativeUpdater());
    expect(result.current.stage).toBe("idle");
    expect(result.current.statusMessage).toBeNull();
    await expect(result.current.checkForUpdates(true)).resolves.toBe("unsupported");
  });

  it.each([
    { name: "a browser", setup: () => undefined },
    { name: "the desktop shell on another platform", setup: () => void (shell = installFakeDesktopShell("token")) },
  ])("in $name a manual check points to the macOS application and contacts nothing", async ({ setup }) => {
    setup();
    vi.spyOn(navigator, "platform", "get").mockReturnValue("Linux x86_64");
    useAuthStore.setState({ token: "token" });
    renderProvider();
    let answer: string | undefined;
    await act(async () => {
      answer = await updater.checkForUpdates(true);
    });
    expect(answer).toBe("unsupported");
    expect(probe()).toBe("idle|Update checks are available in the VELMORA macOS application.");
    expect(facility.check).not.toHaveBeenCalled();
    expect(shell?.commands ?? []).toEqual([]);
  });

  it("says updates are off in a local QA build", async () => {
    vi.stubEnv("VITE_VELMORA_LOCAL_QA", "true");
    onMac();
    renderProvider();
    await act(async () => void (await updater.checkForUpdates(true)));
    expect(probe()).toBe("idle|Updates are disabled in this local QA copy.");
    expect(facility.check).not.toHaveBeenCalled();
  });
});

describe("update checks in the macOS shell", () => {
  it.each([
    { name: "no update", found: async () => null, answer: "current", text: "idle|VELMORA 2.4.4 is up to date." },
    {
      name: "a failure",
      found: async () => Promise.reject("timed out"),
      answer: "unavailable",
      text: "idle|The update service is temporarily unavailable. VELMORA is still ready to use.",
    },
  ])("reports $name to a manual check", async ({ found, answer, text }) => {
    onMac();
    facility.check.mockImplementation(found);
    renderProvider();
    let result: string | undefined;
    await act(async () => {
      result = await updater.checkForUpdates(true);
    });
    expect(result).toBe(answer);
    expect(probe()).toBe(text);
    expect(facility.check).toHaveBeenCalledWith({ timeout: 15_000 });
  });

  it("runs one silent automatic check once a token exists", async () => {
    onMac();
    facility.check.mockResolvedValue(null);
    renderProvider();
    expect(facility.check).not.toHaveBeenCalled();
    await act(async () => useAuthStore.setState({ token: "a" }));
    await act(async () => useAuthStore.setState({ token: "b" }));
    expect(facility.check).toHaveBeenCalledTimes(1);
    expect(probe()).toBe("idle|");
  });

  it("installs a found update after confirmation, showing progress, then restarts", async () => {
    onMac();
    let emit!: (event: DownloadEvent) => void;
    let finish!: () => void;
    const update = makeUpdate((onEvent) => {
      emit = onEvent;
      return new Promise((resolve) => (finish = resolve));
    });
    facility.check.mockResolvedValue(update);
    renderProvider();
    await act(async () => void (await updater.checkForUpdates(true)));
    expect(probe()).toBe("ready|");
    const dialog = screen.getByRole("dialog", { name: "VELMORA 2.5.0 is available" });
    expect(dialog).toHaveTextContent("Current version: 2.4.4");
    expect(screen.getByText("Faster sync")).toBeInTheDocument();

    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "Update Now" }));
    expect(screen.getByText("VELMORA will restart after installation.")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Not Yet" }));
    expect(screen.queryByText("VELMORA will restart after installation.")).not.toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Update Now" }));
    await user.click(screen.getByRole("button", { name: "Save Work and Continue" }));

    expect(screen.queryByRole("button", { name: "Close update dialog" })).not.toBeInTheDocument();
    act(() => emit({ event: "Started", data: { contentLength: 400 } }));
    act(() => emit({ event: "Progress", data: { chunkLength: 101 } }));
    const bar = screen.getByRole("progressbar", { name: "Update progress" });
    expect(bar).toHaveAttribute("aria-valuenow", "25");
    expect(screen.getByText("Downloading the signed update…")).toBeInTheDocument();
    act(() => emit({ event: "Progress", data: { chunkLength: 500 } }));
    expect(bar).toHaveAttribute("aria-valuenow", "100");
    act(() => emit({ event: "Finished" }));
    expect(probe()).toBe("installing|Installing the verified update…");
    await act(async () => finish());
    expect(probe()).toBe("restarting|Update installed. Restarting VELMORA…");
    expect(facility.relaunch).toHaveBeenCalledTimes(1);
  });

  it("keeps the progress at 0 when the download size is unknown", async () => {
    onMac();
    let emit!: (event: DownloadEvent) => void;
    facility.check.mockResolvedValue(makeUpdate((onEvent) => ((emit = onEvent), new Promise(() => undefined))));
    renderProvider();
    await act(async () => void (await updater.checkForUpdates()));
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "Update Now" }));
    await user.click(screen.getByRole("button", { name: "Save Work and Continue" }));
    act(() => emit({ event: "Started", data: {} }));
    act(() => emit({ event: "Progress", data: { chunkLength: 500 } }));
    expect(screen.getByRole("progressbar")).toHaveAttribute("aria-valuenow", "0");
  });

  it("shows an install failure with Try Again, and Close drops the update", async () => {
    onMac();
    const update = makeUpdate(async () => Promise.reject(new Error("signature did not verify")));
    facility.check.mockResolvedValue(update);
    renderProvider();
    await act(async () => void (await updater.checkForUpdates()));
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "Update Now" }));
    await user.click(screen.getByRole("button", { name: "Save Work and Continue" }));
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "The update signature could not be verified. Nothing was installed.",
    );
    await user.click(screen.getByRole("button", { name: "Try Again" }));
    expect(update.downloadAndInstall).toHaveBeenCalledTimes(2);
    await user.click(await screen.findByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    expect(probe()).toBe("idle|");
  });

  it("closes the dialog on Later until a later check finds an update", async () => {
    onMac();
    facility.check.mockResolvedValue(makeUpdate());
    renderProvider();
    await act(async () => void (await updater.checkForUpdates()));
    await userEvent.setup().click(screen.getByRole("button", { name: "Later" }));
    expect(screen.queryByRole("dialog")).not.toBeInTheDocument();
    await act(async () => void (await updater.checkForUpdates()));
    expect(screen.getByRole("dialog")).toBeInTheDocument();
  });
});
