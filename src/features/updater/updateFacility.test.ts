import { installFakeDesktopShell, type FakeDesktopShell } from "@/test/fakeDesktopShell";
import { desktopUpdateFacility, type DownloadEvent } from "./updateFacility";

let shell: FakeDesktopShell;

beforeEach(() => {
  shell = installFakeDesktopShell(null);
});

afterEach(() => shell.uninstall());

describe("desktop update facility", () => {
  it("answers nothing when the shell finds no update", async () => {
    let asked: Record<string, unknown> | undefined;
    shell.handle("updater.check", (args) => ((asked = args), null));
    await expect(desktopUpdateFacility.check({ timeout: 15_000 })).resolves.toBeNull();
    expect(asked).toEqual({ timeout_ms: 15_000 });
  });

  it("installs the found update, passing on only its own progress events, and stops listening after", async () => {
    shell.handle("updater.check", () => ({ id: "u1", version: "2.5.0", current_version: "2.4.4", body: "• Faster" }));
    const update = await desktopUpdateFacility.check({ timeout: 15_000 });
    expect(update).toMatchObject({ version: "2.5.0", currentVersion: "2.4.4", body: "• Faster" });

    shell.handle("updater.install", () => {
      shell.emit("updater://progress", { id: "u1", event: "Started", content_length: 200 });
      shell.emit("updater://progress", { id: "other", event: "Progress", chunk_length: 999 });
      shell.emit("updater://progress", { id: "u1", event: "Progress", chunk_length: 50 });
      shell.emit("updater://progress", { id: "u1", event: "Finished" });
      return null;
    });
    const events: DownloadEvent[] = [];
    await update!.downloadAndInstall((event) => events.push(event));
    expect(events).toEqual([
      { event: "Started", data: { contentLength: 200 } },
      { event: "Progress", data: { chunkLength: 50 } },
      { event: "Finished" },
    ]);
    expect(shell.listenerCount("updater://progress")).toBe(0);
  });

  it("stops listening when the install fails", async () => {
    shell.handle("updater.check", () => ({ id: "u1", version: "2.5.0", current_version: "2.4.4" }));
    shell.handle("updater.install", () => {
      throw "signature check failed";
    });
    const update = await desktopUpdateFacility.check({ timeout: 15_000 });
    await expect(update!.downloadAndInstall(() => undefined)).rejects.toBe("signature check failed");
    expect(shell.listenerCount("updater://progress")).toBe(0);
  });
});
