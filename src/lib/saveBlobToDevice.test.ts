import { installFakeShell, useFastBase64 } from "./desktop/testing";
import { base64ToBytes } from "./desktop/base64";
import { saveBlobToDevice } from "./saveBlobToDevice";

afterEach(() => {
  delete window.__VELMORA_IPC__;
  delete window.__VELMORA_MOBILE__;
  vi.unstubAllGlobals();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("saving inside the desktop shell", () => {
  beforeEach(() => useFastBase64());

  it("offers the export as a ZIP archive and writes it unchanged where the user chose", async () => {
    const shell = installFakeShell((command) => (command === "dialog.save" ? "/home/ana/export.zip" : null));
    const content = new Uint8Array([80, 75, 3, 4, 0, 255]);

    await expect(saveBlobToDevice(new Blob([content]))).resolves.toBe("saved");

    expect(shell.calls[0]).toEqual({
      command: "dialog.save",
      args: {
        defaultPath: "velmora-data-export.zip",
        title: "Export Your Data",
        filters: [{ name: "ZIP archive", extensions: ["zip"] }],
      },
    });
    const write = shell.calls.find((call) => call.command === "fs.write_file")!;
    expect(write.args.path).toBe("/home/ana/export.zip");
    expect(base64ToBytes(write.args.data as string)).toEqual(content);
  });

  it("offers another document under its own extension", async () => {
    const shell = installFakeShell((command) => (command === "dialog.save" ? "/tmp/estimate.pdf" : null));
    await saveBlobToDevice(new Blob(["%PDF"]), "Estimate 1042.pdf", "Save company document");
    expect(shell.calls[0].args).toEqual({
      defaultPath: "Estimate 1042.pdf",
      title: "Save company document",
      filters: [{ name: "File", extensions: ["pdf"] }],
    });
  });

  it("gives cancelled and writes nothing when the dialog is dismissed", async () => {
    const shell = installFakeShell(() => null);
    await expect(saveBlobToDevice(new Blob(["x"]))).resolves.toBe("cancelled");
    expect(shell.commands()).toEqual(["dialog.save"]);
  });

  it("rejects with the shell's text when writing fails", async () => {
    installFakeShell((command) => {
      if (command === "dialog.save") return "/readonly/export.zip";
      throw "Permission denied";
    });
    await expect(saveBlobToDevice(new Blob(["x"]))).rejects.toBe("Permission denied");
  });
});

describe("saving in a plain browser", () => {
  it("downloads through a temporary link whose address stays valid for 60 seconds", async () => {
    vi.useFakeTimers();
    const createObjectURL = vi.fn(() => "blob:velmora/1");
    const revokeObjectURL = vi.fn();
    vi.stubGlobal("URL", Object.assign(URL, { createObjectURL, revokeObjectURL }));
    const clicked: Array<{ href: string; download: string; attached: boolean }> = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push({ href: this.href, download: this.download, attached: document.body.contains(this) });
    });

    await expect(saveBlobToDevice(new Blob(["x"]), "timesheet.csv")).resolves.toBe("download-started");

    expect(clicked).toEqual([{ href: "blob:velmora/1", download: "timesheet.csv", attached: true }]);
    expect(document.body.querySelector("a")).toBeNull();
    vi.advanceTimersByTime(59_999);
    expect(revokeObjectURL).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(revokeObjectURL).toHaveBeenCalledWith("blob:velmora/1");
  });

  it("removes the link also when the click throws", async () => {
    vi.stubGlobal("URL", Object.assign(URL, { createObjectURL: () => "blob:velmora/2", revokeObjectURL: vi.fn() }));
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {
      throw new Error("blocked");
    });
    await expect(saveBlobToDevice(new Blob(["x"]))).rejects.toThrow("blocked");
    expect(document.body.querySelector("a")).toBeNull();
  });
});

describe("saving inside the mobile shell", () => {
  function installMobile(canShare: boolean) {
    const writeFile = vi.fn(async (options: { path: string; data: string; directory: string }) => ({
      uri: `file:///cache/${options.path}`,
    }));
    const share = vi.fn(async () => ({}));
    window.__VELMORA_MOBILE__ = {
      isNativePlatform: () => true,
      getPlatform: () => "android",
      Plugins: { Share: { canShare: async () => ({ value: canShare }), share }, Filesystem: { writeFile } },
    } as unknown as Window["__VELMORA_MOBILE__"];
    return { writeFile, share };
  }

  it.each([
    ["Export Your Data", "Save your VELMORA export"],
    ["Employee Paperwork", "Save company document"],
  ])("shares %s with the dialog title %s", async (title, dialogTitle) => {
    const { writeFile, share } = installMobile(true);

    await expect(saveBlobToDevice(new Blob(["hello"]), "paper.pdf", title)).resolves.toBe("share-opened");

    expect(writeFile).toHaveBeenCalledWith({ path: "paper.pdf", data: btoa("hello"), directory: "CACHE" });
    expect(share).toHaveBeenCalledWith({ title, dialogTitle, files: ["file:///cache/paper.pdf"] });
  });

  it("shares bytes held in one buffer the same way", async () => {
    const { writeFile } = installMobile(true);
    await expect(saveBlobToDevice(new Uint8Array([104, 105, 0, 255]), "export.zip")).resolves.toBe("share-opened");
    expect(writeFile).toHaveBeenCalledWith({ path: "export.zip", data: btoa("hi\u0000\u00ff"), directory: "CACHE" });
  });

  it("fails with a readable sentence when the device cannot share", async () => {
    const { writeFile } = installMobile(false);
    await expect(saveBlobToDevice(new Blob(["x"]))).rejects.toThrow("File sharing is unavailable on this device.");
    expect(writeFile).not.toHaveBeenCalled();
  });
});
