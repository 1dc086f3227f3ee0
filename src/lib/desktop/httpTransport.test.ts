import { base64ToBytes, bytesToBase64 } from "./base64";
import type { DesktopIpc } from "./bridge";
import { BODY_READ_WINDOW, desktopFetch, WHOLE_BODY_LIMIT } from "./httpTransport";
import { useFastBase64 } from "./testing";

interface ScriptedAnswer {
  status: number;
  statusText?: string;
  headers?: [string, string][];
  body?: Uint8Array;
  /** Bytes per fetch_read_body answer. */
  chunk?: number;
  /** fetch_send never settles until cancelled. */
  hang?: boolean;
  /** fetch rejects at once with this text (a refused URL). */
  refuse?: string;
}

/**
 * A stand-in for the shell's HTTP facility behind the page bridge: it keeps a
 * request registry the way the shell does and records every command.
 */
function installFakeHttp(answerFor: (request: Record<string, unknown>) => ScriptedAnswer) {
  const calls: Array<{ command: string; args: Record<string, unknown> }> = [];
  const requests = new Map<
    number,
    { answer: ScriptedAnswer; url: string; offset: number; cancelled: boolean; rejectSend?: (e: string) => void }
  >();
  let nextRid = 1;
  const ipc: DesktopIpc = {
    metadata: { currentWindow: { label: "main" } },
    listen: async () => () => undefined,
    invoke: async (command, args = {}) => {
      calls.push({ command, args });
      const rid = args.rid as number;
      switch (command) {
        case "http.fetch": {
          const answer = answerFor(args);
          if (answer.refuse) throw answer.refuse;
          const id = nextRid++;
          requests.set(id, { answer, url: args.url as string, offset: 0, cancelled: false });
          return id;
        }
        case "http.fetch_send": {
          const entry = requests.get(rid);
          if (!entry) throw "unknown request";
          if (entry.answer.hang) {
            return new Promise((_, reject) => {
              entry.rejectSend = reject;
            });
          }
          return {
            status: entry.answer.status,
            statusText: entry.answer.statusText ?? "",
            url: entry.url,
            headers: entry.answer.headers ?? [],
            rid,
          };
        }
        case "http.fetch_read_body": {
          const entry = requests.get(rid);
          if (!entry) throw "unknown request";
          const body = entry.answer.body ?? new Uint8Array(0);
          const end = Math.min(body.length, entry.offset + (entry.answer.chunk ?? 1 << 20));
          const data = bytesToBase64(body.subarray(entry.offset, end));
          entry.offset = end;
          const done = end >= body.length;
          if (done) requests.delete(rid);
          return { data, done };
        }
        case "http.fetch_cancel":
        case "http.fetch_cancel_body": {
          const entry = requests.get(rid);
          if (entry) {
            entry.cancelled = true;
            entry.rejectSend?.("Request cancelled");
            requests.delete(rid);
          }
          return null;
        }
        default:
          throw `Command ${command} not found`;
      }
    },
  };
  window.__VELMORA_IPC__ = ipc;
  return { calls, requests, commands: () => calls.map((c) => c.command) };
}

beforeEach(() => {
  useFastBase64();
});

afterEach(() => {
  delete window.__VELMORA_IPC__;
  vi.unstubAllGlobals();
});

/** Byte comparison without the matcher's element-by-element diff, which is slow for large arrays. */
function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  return Buffer.from(a.buffer, a.byteOffset, a.byteLength).equals(Buffer.from(b.buffer, b.byteOffset, b.byteLength));
}

const API = "http://127.0.0.1:8787/api/v1";

describe("desktopFetch", () => {
  it("sends method, URL, headers and body, and rebuilds a Response with the facility's answer", async () => {
    const fake = installFakeHttp(() => ({
      status: 201,
      statusText: "Created",
      headers: [["content-type", "application/json"], ["x-request-id", "r1"]],
      body: new TextEncoder().encode('{"id":7}'),
    }));
    const response = await desktopFetch(`${API}/projects`, {
      method: "post",
      headers: { Authorization: "Bearer t", "Content-Type": "application/json" },
      body: JSON.stringify({ name: "Deck" }),
    });

    const sent = fake.calls[0].args;
    expect(sent.method).toBe("POST");
    expect(sent.url).toBe(`${API}/projects`);
    expect(sent.headers).toEqual(
      expect.arrayContaining([
        ["authorization", "Bearer t"],
        ["content-type", "application/json"],
      ]),
    );
    expect(new TextDecoder().decode(base64ToBytes(sent.body as string))).toBe('{"name":"Deck"}');

    expect(response.ok).toBe(true);
    expect(response.status).toBe(201);
    expect(response.statusText).toBe("Created");
    expect(response.headers.get("x-request-id")).toBe("r1");
    expect(response.url).toBe(`${API}/projects`);
    expect(await response.json()).toEqual({ id: 7 });
    // The whole body was read, so the facility no longer holds the request.
    expect(fake.requests.size).toBe(0);
  });

  it("round-trips binary bodies byte for byte across several chunks", async () => {
    const payload = new Uint8Array(300_001);
    for (let i = 0; i < payload.length; i += 1) payload[i] = (i * 31 + 7) & 0xff;
    const fake = installFakeHttp(() => ({
      status: 200,
      headers: [["content-type", "application/zip"]],
      body: payload,
      chunk: 65_536,
    }));

    const response = await desktopFetch(`${API}/export`, { method: "POST", body: payload });
    const upload = base64ToBytes(fake.calls[0].args.body as string);
    expect(sameBytes(upload, payload)).toBe(true);

    const blob = await response.blob();
    expect(blob.type).toBe("application/zip");
    expect(sameBytes(new Uint8Array(await blob.arrayBuffer()), payload)).toBe(true);
    expect(fake.commands().filter((c) => c === "http.fetch_read_body").length).toBe(5);
  });

  it("resolves for error statuses and keeps their body readable", async () => {
    installFakeHttp(() => ({ status: 404, statusText: "Not Found", body: new TextEncoder().encode('{"detail":"Gone"}') }));
    const response = await desktopFetch(`${API}/missing`);
    expect(response.ok).toBe(false);
    expect(response.status).toBe(404);
    expect(await response.text()).toBe('{"detail":"Gone"}');
  });

  it("drops a status text that a Response cannot carry instead of failing", async () => {
    installFakeHttp(() => ({ status: 200, statusText: "Fine\u2028Really", body: new Uint8Array(0) }));
    const response = await desktopFetch(`${API}/odd`);
    expect(response.status).toBe(200);
    expect(response.statusText).toBe("");
  });

  it("gives a redirect answer to the caller instead of following it", async () => {
    installFakeHttp(() => ({ status: 302, headers: [["location", "https://elsewhere.example/"]] }));
    const response = await desktopFetch(`${API}/moved`);
    expect(response.status).toBe(302);
    expect(response.headers.get("location")).toBe("https://elsewhere.example/");
  });

  it("has no body for 204 and tells the facility to drop it", async () => {
    const fake = installFakeHttp(() => ({ status: 204 }));
    const response = await desktopFetch(`${API}/items/1`, { method: "DELETE" });
    expect(response.status).toBe(204);
    expect(response.body).toBeNull();
    await Promise.resolve();
    expect(fake.commands()).toContain("http.fetch_cancel_body");
  });

  it("rejects with a TypeError naming the refused URL", async () => {
    installFakeHttp(() => ({ status: 0, refuse: "URL not allowed by the HTTP scope: https://evil.example/api/v1/x" }));
    const failure = desktopFetch("https://evil.example/api/v1/x");
    await expect(failure).rejects.toBeInstanceOf(TypeError);
    await expect(failure).rejects.toThrow("https://evil.example/api/v1/x");
  });

  it("does not call the facility when the signal is already aborted", async () => {
    const fake = installFakeHttp(() => ({ status: 200 }));
    const controller = new AbortController();
    controller.abort();
    await expect(desktopFetch(`${API}/x`, { signal: controller.signal })).rejects.toMatchObject({ name: "AbortError" });
    expect(fake.calls).toHaveLength(0);
  });

  it("cancels a request in flight when the signal fires", async () => {
    const fake = installFakeHttp(() => ({ status: 200, hang: true }));
    const controller = new AbortController();
    const pending = desktopFetch(`${API}/slow`, { signal: controller.signal });
    await vi.waitFor(() => expect(fake.commands()).toContain("http.fetch_send"));
    controller.abort();
    await expect(pending).rejects.toMatchObject({ name: "AbortError" });
    expect(fake.commands()).toContain("http.fetch_cancel");
    expect(fake.requests.size).toBe(0);
  });

  it("errors the body and frees it when the signal fires while the body is read", async () => {
    const fake = installFakeHttp(() => ({ status: 200, body: new Uint8Array(10), chunk: 2 }));
    const controller = new AbortController();
    const response = await desktopFetch(`${API}/big`, { signal: controller.signal });
    controller.abort();
    await expect(response.arrayBuffer()).rejects.toMatchObject({ name: "AbortError" });
    expect(fake.commands()).toContain("http.fetch_cancel_body");
    expect(fake.requests.size).toBe(0);
  });

  it("passes a timeout through and sends no body for a GET", async () => {
    const fake = installFakeHttp(() => ({ status: 200, body: new Uint8Array(0) }));
    const response = await desktopFetch(`${API}/x`, { timeoutMs: 1500 });
    expect(await response.text()).toBe("");
    expect(fake.calls[0].args).toMatchObject({ method: "GET", body: null, timeoutMs: 1500 });
  });
});

/**
 * Adds the bridge's body addresses to the fake facility: large request bodies
 * are taken at an address, and response bodies over 64 KiB are read from one.
 */
function withBodyAddresses(fake: ReturnType<typeof installFakeHttp>, { failBody = false } = {}) {
  const ipc = window.__VELMORA_IPC__!;
  const inner = ipc.invoke.bind(ipc);
  const uploads = new Map<string, number>();
  const downloads = new Map<string, Uint8Array>();
  const sent = new Map<number, Uint8Array>();
  /** Whether each use of an address asked for the body whole, in order. */
  const wholes: Array<boolean | undefined> = [];
  let next = 0;
  const address = () => `/__velmora/body/${(next++).toString(16).padStart(32, "0")}`;
  ipc.invoke = async (command, args = {}) => {
    if (command === "http.fetch" && args.bodyAddress) {
      const rid = (await inner(command, args)) as number;
      const where = address();
      uploads.set(where, rid);
      return { rid, bodyAddress: where };
    }
    const answer = await inner(command, args);
    if (command === "http.fetch_send" && args.rawBody) {
      const entry = fake.requests.get(args.rid as number)!;
      const body = entry.answer.body ?? new Uint8Array(0);
      if (body.length > 64 * 1024) {
        const where = address();
        downloads.set(where, body);
        return { ...(answer as object), bodyAddress: where };
      }
    }
    return answer;
  };
  ipc.body = async (where, init) => {
    wholes.push(init?.whole);
    if (failBody) return new Response(null, { status: 404 });
    if (init?.body !== undefined) {
      const rid = uploads.get(where);
      uploads.delete(where);
      if (rid === undefined) return new Response(null, { status: 404 });
      sent.set(rid, new Uint8Array(await new Response(init.body).arrayBuffer()));
      return new Response(null, { status: 204 });
    }
    const body = downloads.get(where);
    downloads.delete(where);
    return body ? new Response(body as Uint8Array<ArrayBuffer>) : new Response(null, { status: 404 });
  };
  return { sent, wholes };
}

describe("desktopFetch with body addresses", () => {
  const large = new Uint8Array(3 * 1024 * 1024 + 5);
  for (let i = 0; i < large.length; i += 1) large[i] = (i * 7 + (i >> 9)) & 0xff;

  it("sends a large body and reads a large answer through addresses, byte for byte", async () => {
    const fake = installFakeHttp(() => ({ status: 200, headers: [["content-type", "application/pdf"]], body: large }));
    const { sent } = withBodyAddresses(fake);

    const response = await desktopFetch(`${API}/documents`, { method: "PUT", body: new Blob([large], { type: "application/pdf" }) });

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
      headers: [["content-type", "application/pdf"], ["x-request-id", "r-7"]],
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
    ["announced past the limit", [["Content-Length", String(WHOLE_BODY_LIMIT + 1)]], false],
    ["with a malformed length", [["content-length", "12, 12"]], false],
    ["whose length is that of its encoding", [["content-length", "1000"], ["Content-Encoding", "gzip"]], false],
  ])("asks for a response body %s whole only when it is bounded, byte for byte either way", async (_, headers, whole) => {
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
