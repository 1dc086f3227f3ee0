/**
 * Test stand-in for the shell's native HTTP facility, for the tests of the
 * desktop transport: scripted answers, and body addresses on request.
 */
import { bytesToBase64 } from "./base64";
import type { DesktopIpc } from "./bridge";
import { useFastBase64 } from "./testing";

export interface ScriptedAnswer {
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
export function installFakeHttp(answerFor: (request: Record<string, unknown>) => ScriptedAnswer) {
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

/**
 * Adds the bridge's body addresses to the fake facility: large request bodies
 * are taken at an address, and response bodies over 64 KiB are read from one.
 */
export function withBodyAddresses(fake: ReturnType<typeof installFakeHttp>, { failBody = false } = {}) {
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

/** Fast base64 for each test, and neither the stand-in nor any stub left behind after it. */
export function resetFakeHttpAroundEachTest() {
  beforeEach(() => {
    useFastBase64();
  });
  afterEach(() => {
    delete window.__VELMORA_IPC__;
    vi.unstubAllGlobals();
  });
}
