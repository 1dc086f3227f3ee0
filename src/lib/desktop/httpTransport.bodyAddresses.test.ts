import { base64ToBytes } from "./base64";
import { installFakeHttp, resetFakeHttpAroundEachTest, withBodyAddresses } from "./fakeHttpFacility";
import { BODY_READ_WINDOW, desktopFetch, WHOLE_BODY_LIMIT } from "./httpTransport";
import { sameBytes } from "./testing";

resetFakeHttpAroundEachTest();

const API = "http://127.0.0.1:8787/api/v1";

describe("desktopFetch with body addresses", () => {
  const large = new Uint8Array(3 * 1024 * 1024 + 5);
  for (let i = 0; i < large.length; i += 1) large[i] = (i * 7 + (i >> 9)) & 0xff;

  it("sends a large body and reads a large answer through addresses, byte for byte", async () => {
    const fake = installFakeHttp(() => ({ status: 200, headers: [["content-type", "application/pdf"]], body: large }));
    const { sent } = withBodyAddresses(fake);

    const response = await desktopFetch(`${API}/documents`, {
      method: "PUT",
      body: new Blob([large], { type: "application/pdf" }),
    });

    const start = fake.calls.find((c) => c.command === "http.fetch")!.args;
    expect(start.body).toBeNull();
    expect(start.headers).toEqual(expect.arrayContaining([["content-type", "application/pdf"]]));
    expect(sameBytes(sent.get(1)!, large)).toBe(true);
    expect(sameBytes(new Uint8Array(await response.arrayBuffer()), large)).toBe(true);
    expect(fake.commands()).not.toContain("http.fetch_read_body");
  });

  it("shows the service's head on a body read from an address, clones included", async () => {
    const fake = installFakeHttp(() => ({
      status: 422,
      statusText: "Unprocessable Entity",
      headers: [
        ["content-type", "application/pdf"],
        ["x-request-id", "r-7"],
      ],
      body: large,
    }));
    withBodyAddresses(fake);

    const response = await desktopFetch(`${API}/documents/7/file`);

    expect([response.status, response.statusText, response.ok, response.url]).toEqual([
      422,
      "Unprocessable Entity",
      false,
      `${API}/documents/7/file`,
    ]);
    expect(response.headers.get("x-request-id")).toBe("r-7");
    const copy = response.clone();
    expect([copy.status, copy.headers.get("content-type")]).toEqual([422, "application/pdf"]);
    const blob = await copy.blob();
    expect(blob.type).toBe("application/pdf");
    expect(sameBytes(new Uint8Array(await blob.arrayBuffer()), large)).toBe(true);
    expect(sameBytes(new Uint8Array(await response.arrayBuffer()), large)).toBe(true);
  });

  it.each([
    ["a view into part of a buffer", (b: Uint8Array) => new Uint8Array(b.buffer, 3, b.length - 3), 3],
    ["a data view", (b: Uint8Array) => new DataView(b.buffer, 1, b.length - 1), 1],
    ["a whole buffer", (b: Uint8Array) => b.buffer, 0],
  ])("sends the bytes of %s as they were when called, by address or inline", async (_, view, from) => {
    for (const size of [1024, 256 * 1024]) {
      const fake = installFakeHttp(() => ({ status: 204 }));
      const { sent } = withBodyAddresses(fake);
      const bytes = large.slice(0, size);
      const pending = desktopFetch(`${API}/uploads`, { method: "POST", body: view(bytes) as BodyInit });
      bytes.fill(0);
      await pending;

      const start = fake.calls.find((c) => c.command === "http.fetch")!.args;
      const got = start.body === null ? sent.get(1)! : base64ToBytes(start.body as string);
      expect(sameBytes(got, large.subarray(from, size))).toBe(true);
    }
  });

  it.each<[string, [string, string][], boolean]>([
    ["of announced length", [["content-length", String(large.length)]], true],
    ["of unknown length", [], false],
    ["of unknown length that is JSON", [["Content-Type", "application/json; charset=utf-8"]], true],
    ["of unknown length that is a JSON problem", [["content-type", "application/problem+json"]], true],
    ["of unknown length that is a download", [["content-type", "application/zip"]], false],
    ["of unknown length whose type only names JSON", [["content-type", "application/jsonlines"]], false],
    ["announced past the limit", [["Content-Length", String(WHOLE_BODY_LIMIT + 1)]], false],
    ["with a malformed length", [["content-length", "12, 12"]], false],
    [
      "whose length is that of its encoding",
      [
        ["content-length", "1000"],
        ["Content-Encoding", "gzip"],
      ],
      false,
    ],
  ])("asks for a response body %s whole only when it is bounded or JSON, byte for byte either way", async (_, headers, whole) => {
    const fake = installFakeHttp(() => ({ status: 200, headers, body: large }));
    const { wholes } = withBodyAddresses(fake);
    const response = await desktopFetch(`${API}/documents/7/file`);
    expect(sameBytes(new Uint8Array(await response.arrayBuffer()), large)).toBe(true);
    expect(wholes).toEqual([whole]);
    // Only a streamed body is paced by reports of how far it was read.
    expect(fake.commands().includes("http.fetch_body_read")).toBe(!whole);
  });

  it("tells the shell how far a streamed body was read, every half window, as the caller reads it", async () => {
    const piece = new Uint8Array(1024 * 1024);
    for (let i = 0; i < piece.length; i += 1) piece[i] = (i * 13) & 0xff;
    const pieces = (2 * BODY_READ_WINDOW) / piece.length + 1;
    installFakeHttp(() => ({ status: 200, headers: [["content-type", "application/zip"]] }));
    const ipc = window.__VELMORA_IPC__!;
    const inner = ipc.invoke.bind(ipc);
    const reports: Array<Record<string, unknown>> = [];
    ipc.invoke = async (command, args = {}) => {
      if (command === "http.fetch_body_read") {
        reports.push(args);
        return null;
      }
      const answer = await inner(command, args);
      return command === "http.fetch_send" ? { ...(answer as object), bodyAddress: "/__velmora/body/00" } : answer;
    };
    let given = 0;
    let dropped = false;
    ipc.body = async () =>
      new Response(
        new ReadableStream<Uint8Array>(
          {
            pull(controller) {
              if (given === pieces) return controller.close();
              given += 1;
              controller.enqueue(piece);
            },
            cancel() {
              dropped = true;
            },
          },
          { highWaterMark: 0 },
        ),
      );

    const response = await desktopFetch(`${API}/settings/data-export`, { method: "POST" });
    // Paced from the first byte, before the address is read.
    expect(reports).toEqual([{ rid: 1, read: 0 }]);
    const reader = response.body!.getReader();
    const expected = [0];
    let read = 0;
    for (let n = 0; n < pieces; n += 1) {
      const { value } = await reader.read();
      expect(sameBytes(value!, piece)).toBe(true);
      read += value!.length;
      if (read % (BODY_READ_WINDOW / 2) === 0) expected.push(read);
      // Nothing is taken from the engine ahead of the caller, nor reported.
      expect(given).toBeLessThanOrEqual(n + 2);
      expect(reports.map((r) => r.read)).toEqual(expected);
    }
    expect(expected).toHaveLength(5);
    await reader.cancel();
    expect(dropped).toBe(true);
  });

  it("hands a large request body over whole", async () => {
    const fake = installFakeHttp(() => ({ status: 204 }));
    const { sent, wholes } = withBodyAddresses(fake);
    await desktopFetch(`${API}/uploads`, { method: "POST", body: large });
    expect(wholes).toEqual([true]);
    expect(sameBytes(sent.get(1)!, large)).toBe(true);
  });

  it("keeps small bodies in script messages", async () => {
    const fake = installFakeHttp(() => ({ status: 200, body: new TextEncoder().encode("ok") }));
    const { sent } = withBodyAddresses(fake);
    const response = await desktopFetch(`${API}/notes`, { method: "POST", body: "x".repeat(64 * 1024) });
    expect(typeof fake.calls[0].args.body).toBe("string");
    expect(sent.size).toBe(0);
    expect(await response.text()).toBe("ok");
    expect(fake.commands()).toContain("http.fetch_read_body");
  });

  it("fails as a network error and drops the request when an address refuses the body", async () => {
    const fake = installFakeHttp(() => ({ status: 200, body: large }));
    withBodyAddresses(fake, { failBody: true });
    await expect(desktopFetch(`${API}/documents`, { method: "POST", body: large })).rejects.toThrow(
      new TypeError("The request body could not be sent."),
    );
    expect(fake.commands()).toContain("http.fetch_cancel");

    await expect(desktopFetch(`${API}/documents`)).rejects.toThrow(new TypeError("The response body could not be read."));
  });
});
