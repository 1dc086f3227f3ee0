import { base64ToBytes } from "./base64";
import { NEXT_PIECE_HEADER, saveBlobThroughDialog, saveFilterFor, writeFile, WRITE_SLICE_BYTES } from "./saveDialog";
import { installFakeShell, useFastBase64 } from "./testing";

beforeEach(() => {
  useFastBase64();
});

afterEach(() => {
  delete window.__VELMORA_IPC__;
  vi.unstubAllGlobals();
});

describe("saveFilterFor", () => {
  it.each([
    ["velmora-data-export.zip", "ZIP archive", "zip"],
    ["other.zip", "File", "zip"],
    ["Estimate 12.pdf", "File", "pdf"],
    ["archive.tar.gz", "File", "gz"],
    ["trailing.", "File", "bin"],
    ["noextension", "File", "noextension"],
  ])("%s offers %s with the extension %s", (fileName, name, extension) => {
    expect(saveFilterFor(fileName)).toEqual({ name, extensions: [extension] });
  });
});

describe("saveBlobThroughDialog", () => {
  it("opens the dialog with the default name and writes the blob unchanged to the chosen path", async () => {
    const shell = installFakeShell((command) => (command === "dialog.save" ? "/home/u/export.zip" : null));
    const content = new Uint8Array([0, 255, 1, 254, 80, 75, 3, 4]);

    await expect(saveBlobThroughDialog(new Blob([content], { type: "application/zip" }))).resolves.toBe("saved");

    expect(shell.calls[0]).toEqual({
      command: "dialog.save",
      args: { defaultPath: "velmora-data-export.zip", filters: [{ name: "ZIP archive", extensions: ["zip"] }] },
    });
    expect(shell.calls[1].command).toBe("fs.write_file");
    expect(shell.calls[1].args.path).toBe("/home/u/export.zip");
    expect(shell.calls[1].args.append).toBe(false);
    expect(base64ToBytes(shell.calls[1].args.data as string)).toEqual(content);
  });

  it("answers cancelled and writes nothing when the dialog is dismissed", async () => {
    const shell = installFakeShell(() => null);
    await expect(saveBlobThroughDialog(new Blob(["x"]), "Report.pdf")).resolves.toBe("cancelled");
    expect(shell.commands()).toEqual(["dialog.save"]);
    expect(shell.calls[0].args.filters).toEqual([{ name: "File", extensions: ["pdf"] }]);
  });

  it("rejects with the shell's text when the write fails", async () => {
    installFakeShell((command) => {
      if (command === "dialog.save") return "/home/u/x.pdf";
      throw "Permission denied: /home/u/x.pdf";
    });
    await expect(saveBlobThroughDialog(new Blob(["x"]), "x.pdf")).rejects.toBe("Permission denied: /home/u/x.pdf");
  });
});

describe("saveBlobThroughDialog with a shell that takes raw bytes", () => {
  /** The fake shell's dialog answers a write address; `answer` is what the address replies. */
  function installRawShell(answer: () => Response | Promise<Response>) {
    const shell = installFakeShell((command) =>
      command === "dialog.save" ? { path: "/home/u/export.zip", writeAddress: "/__velmora/body/" + "ab".repeat(16) } : null,
    );
    const sent: Array<{ address: string; body: unknown }> = [];
    window.__VELMORA_IPC__!.body = async (address, init) => {
      sent.push({ address, body: init?.body });
      return answer();
    };
    return { shell, sent };
  }

  it("asks the dialog for a write address and sends the blob's bytes there, never through a command", async () => {
    const { shell, sent } = installRawShell(() => new Response(null, { status: 204 }));
    const blob = new Blob([new Uint8Array([0, 255, 80, 75])], { type: "application/zip" });

    await expect(saveBlobThroughDialog(blob)).resolves.toBe("saved");

    expect(shell.calls).toEqual([
      {
        command: "dialog.save",
        args: {
          defaultPath: "velmora-data-export.zip",
          filters: [{ name: "ZIP archive", extensions: ["zip"] }],
          writeAddress: true,
          size: 4,
        },
      },
    ]);
    expect(sent.map((s) => s.address)).toEqual(["/__velmora/body/" + "ab".repeat(16)]);
    expect(sent[0].body).toEqual(new Uint8Array([0, 255, 80, 75]));
  });

  /** The address of the `n`th piece. */
  const pieceAddress = (n: number) => "/__velmora/body/" + n.toString(16).padStart(32, "c");

  it("sends a blob larger than one slice in slices, each to the address the previous answer named", async () => {
    let piece = 0;
    const { shell, sent } = installRawShell(() => {
      piece += 1;
      return new Response(null, { status: 204, headers: { [NEXT_PIECE_HEADER]: pieceAddress(piece) } });
    });
    const size = WRITE_SLICE_BYTES * 2 + 3;
    const content = new Uint8Array(size);
    content[0] = 80;
    content[WRITE_SLICE_BYTES] = 7;
    content[size - 1] = 9;

    await expect(saveBlobThroughDialog(new Blob([content]))).resolves.toBe("saved");

    expect(shell.calls).toHaveLength(1);
    expect(shell.calls[0].args).toMatchObject({ writeAddress: true, size });
    expect(sent.map((s) => s.address)).toEqual(["/__velmora/body/" + "ab".repeat(16), pieceAddress(1), pieceAddress(2)]);
    const bodies = sent.map((s) => s.body as Uint8Array);
    expect(bodies.map((b) => b.length)).toEqual([WRITE_SLICE_BYTES, WRITE_SLICE_BYTES, 3]);
    expect([bodies[0][0], bodies[1][0], bodies[2][2]]).toEqual([80, 7, 9]);
  });

  it("sends bytes already in one buffer as views of it, slice by slice", async () => {
    let piece = 0;
    const { shell, sent } = installRawShell(() => {
      piece += 1;
      return new Response(null, { status: 204, headers: { [NEXT_PIECE_HEADER]: pieceAddress(piece) } });
    });
    const content = new Uint8Array(WRITE_SLICE_BYTES + 5).map((_, i) => i & 0xff);

    await expect(saveBlobThroughDialog(content)).resolves.toBe("saved");

    expect(shell.calls[0].args).toMatchObject({ writeAddress: true, size: WRITE_SLICE_BYTES + 5 });
    const bodies = sent.map((s) => s.body as Uint8Array);
    expect(bodies.map((b) => [b.buffer, b.byteOffset, b.length])).toEqual([
      [content.buffer, 0, WRITE_SLICE_BYTES],
      [content.buffer, WRITE_SLICE_BYTES, 5],
    ]);
  });

  const carryOn = () => new Response(null, { status: 204, headers: { [NEXT_PIECE_HEADER]: pieceAddress(1) } });
  it.each([
    ["the first piece's answer names no next address", [() => new Response(null, { status: 204 })]],
    ["the next piece's address is refused", [carryOn, () => new Response(null, { status: 404 })]],
  ])(
    "writes the whole blob through commands when %s",
    async (_name, answers) => {
      let piece = 0;
      const { shell, sent } = installRawShell(() => answers[piece++]());
      await expect(saveBlobThroughDialog(new Blob([new Uint8Array(WRITE_SLICE_BYTES + 1)]))).resolves.toBe("saved");
      expect(sent).toHaveLength(answers.length);
      expect(shell.commands()).toEqual(["dialog.save", "fs.write_file", "fs.write_file"]);
      expect(shell.calls.slice(1).map((c) => c.args.append)).toEqual([false, true]);
    },
    60_000,
  );

  it("answers cancelled and sends nothing when the dialog is dismissed", async () => {
    const { shell, sent } = installRawShell(() => new Response(null, { status: 204 }));
    window.__VELMORA_IPC__!.invoke = async (command, args) => {
      shell.calls.push({ command, args: args ?? {} });
      return null;
    };
    await expect(saveBlobThroughDialog(new Blob(["x"]), "Report.pdf")).resolves.toBe("cancelled");
    expect(sent).toEqual([]);
  });

  it.each([
    ["the write failed", () => new Response("cannot write /home/u/export.zip.tmp-1: No space left on device", { status: 500 })],
    ["the address answered nothing", () => new Response(null, { status: 404 })],
    ["the request failed", () => Promise.reject(new TypeError("Load failed"))],
  ])("writes through commands when %s", async (_name, answer) => {
    const { shell } = installRawShell(answer);
    await expect(saveBlobThroughDialog(new Blob([new Uint8Array([80, 75, 3, 4])]))).resolves.toBe("saved");
    expect(shell.commands()).toEqual(["dialog.save", "fs.write_file"]);
    expect(shell.calls[1].args.path).toBe("/home/u/export.zip");
    expect(base64ToBytes(shell.calls[1].args.data as string)).toEqual(new Uint8Array([80, 75, 3, 4]));
  });
});

describe("writeFile", () => {
  it("sends large content in slices, the first truncating and the rest appending", async () => {
    const shell = installFakeShell(() => null);
    const size = WRITE_SLICE_BYTES * 2 + 3;
    const content = new Uint8Array(size);
    content[0] = 1;
    content[size - 1] = 9;
    await writeFile("/tmp/big.bin", content);

    const writes = shell.calls.filter((c) => c.command === "fs.write_file");
    expect(writes.map((w) => w.args.append)).toEqual([false, true, true]);
    const lengths = writes.map((w) => base64ToBytes(w.args.data as string).length);
    expect(lengths).toEqual([WRITE_SLICE_BYTES, WRITE_SLICE_BYTES, 3]);
    expect(base64ToBytes(writes[2].args.data as string)[2]).toBe(9);
    // 16 MiB through base64 in jsdom: slow on a busy machine, not a sign of a fault.
  }, 60_000);

  it("writes an empty file with one call", async () => {
    const shell = installFakeShell(() => null);
    await writeFile("/tmp/empty", new Uint8Array(0));
    expect(shell.calls).toEqual([{ command: "fs.write_file", args: { path: "/tmp/empty", data: "", append: false } }]);
  });
});
