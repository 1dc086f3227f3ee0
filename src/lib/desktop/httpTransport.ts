/**
 * `fetch` carried out by the desktop shell's native HTTP facility.
 *
 * The shell performs the request itself and only lets it reach the service's
 * API paths; everything else is refused before anything is sent. The answer is
 * rebuilt into a real `Response`, so callers use `ok`, `status`, `statusText`,
 * `headers`, `text()`, `json()`, `arrayBuffer()` and `blob()` as usual.
 *
 * Commands and their argument shapes (all keys camelCase):
 *
 *   "http.fetch"             { method: string, url: string, headers: [name, value][],
 *                              body: string | null   (base64 of the request bytes),
 *                              bodyAddress?: true    (the body follows through an address instead),
 *                              timeoutMs?: number    (whole-request limit; none by default) }
 *                            -> rid: number (the request is started at once), or with
 *                               bodyAddress { rid, bodyAddress } (it starts once the body was sent there)
 *   "http.fetch_send"        { rid, rawBody?: true } -> { status, statusText, url, headers: [name, value][], rid,
 *                                                          bodyAddress?: string }
 *                            resolves when the response head has arrived; rejects with the
 *                            failure text (refused URL, connection failure, timeout, cancelled).
 *                            With rawBody the shell may give an address to read the body from
 *                            instead of fetch_read_body (large bodies and those of unknown length)
 *   "http.fetch_read_body"   { rid } -> { data: string (base64, possibly empty), done: boolean }
 *                            called until `done`; the shell frees the request after the last chunk
 *   "http.fetch_cancel"      { rid } -> null   aborts the request (before or after the head)
 *   "http.fetch_cancel_body" { rid } -> null   drops a body that will not be read
 *   "http.fetch_body_read"   { rid, read } -> null   how many bytes of a body streamed from its
 *                            address the page has read; from the first report on, the shell
 *                            hands out at most BODY_READ_WINDOW bytes beyond the last one
 *
 * Body addresses are one-time paths on the embedded origin, used through the
 * bridge's `body` (which alone may claim them): bytes move there as they are,
 * with no base64 or JSON step, which matters from tens of kilobytes on. A body
 * of known length up to WHOLE_BODY_LIMIT, and a JSON answer of unknown length,
 * is asked for whole, which the shell can hand over in one piece instead of
 * streaming it (see readsWhole).
 *
 * Redirects are never followed: a 3xx answer reaches the caller as it is.
 */
import { base64ToBytes, bytesToBase64 } from "./base64";
import { bodyChannel, invoke, type BodyChannel } from "./bridge";
import { announcedBodyLength } from "../announcedBodyLength";

export interface NativeResponseHead {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  rid: number;
  bodyAddress?: string;
}

/** Request bodies longer than this go through an address rather than a script message. */
export const INLINE_REQUEST_BODY_LIMIT = 64 * 1024;

/**
 * Bodies up to this length are asked for whole from their address: in one
 * piece, held in memory on both sides at once. Longer ones, and responses of
 * unknown length, stream, so that the shell holds only a bounded part of them:
 * a 100 MiB export read whole arrived sooner but held the whole archive in the
 * shell as well as in the page.
 */
export const WHOLE_BODY_LIMIT = 32 * 1024 * 1024;

/**
 * What the shell streams of a body beyond what the page reported read. The
 * engine takes a custom scheme's bytes as fast as the shell gives them, whether
 * or not the page reads them, so without reports they would pile up in the
 * shell. Reports go every half window, so that the stream never waits for one.
 */
export const BODY_READ_WINDOW = 16 * 1024 * 1024;

export interface NativeBodyChunk {
  data: string;
  done: boolean;
}

/** `fetch` options the desktop transport understands, beyond the standard ones. */
export interface DesktopFetchInit extends RequestInit {
  /** Limit for the whole request in milliseconds. */
  timeoutMs?: number;
  /** Called when the answer's head has arrived, before its body is read. */
  onHead?: () => void;
}

const NULL_BODY_STATUSES = new Set([101, 103, 204, 205, 304]);

function abortError(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException("The operation was aborted.", "AbortError");
}

/** The request's bytes, serialised the way fetch would, with the Content-Type that implies. */
async function requestBodyBytes(body: BodyInit | null | undefined, headers: Headers): Promise<Uint8Array<ArrayBuffer> | null> {
  if (body === undefined || body === null) return null;
  // Bytes are copied at once, as fetch takes them; a copy through a Response
  // costs several times as much for a body of megabytes.
  if (ArrayBuffer.isView(body)) return new Uint8Array(body.buffer, body.byteOffset, body.byteLength).slice();
  if (body instanceof ArrayBuffer) return new Uint8Array(body).slice();
  if (body instanceof Blob) {
    if (body.type && !headers.has("content-type")) headers.set("content-type", body.type);
    return new Uint8Array(await body.arrayBuffer());
  }
  // Let the platform serialise every body kind the way fetch would, including
  // the default Content-Type it implies (text, form data, URL parameters).
  const carrier = new Response(body);
  const implied = carrier.headers.get("content-type");
  if (implied && !headers.has("content-type")) headers.set("content-type", implied);
  return new Uint8Array(await carrier.arrayBuffer());
}

function requestUrl(input: RequestInfo | URL): string {
  if (typeof input === "string") return input;
  if (input instanceof URL) return input.href;
  return input.url;
}

/** Settles with `promise`, or rejects with the abort reason as soon as `signal` fires. */
function raceAbort<T>(promise: Promise<T>, signal: AbortSignal | undefined | null): Promise<T> {
  if (!signal) return promise;
  return new Promise<T>((resolve, reject) => {
    const onAbort = () => reject(abortError(signal));
    if (signal.aborted) return onAbort();
    signal.addEventListener("abort", onAbort, { once: true });
    promise.then(
      (value) => {
        signal.removeEventListener("abort", onAbort);
        resolve(value);
      },
      (error) => {
        signal.removeEventListener("abort", onAbort);
        reject(error);
      },
    );
  });
}

function bodyStream(rid: number, signal: AbortSignal | undefined | null): ReadableStream<Uint8Array> {
  let finished = false;
  const cancelBody = () => {
    if (finished) return;
    finished = true;
    invoke("http.fetch_cancel_body", { rid }).catch(() => undefined);
  };
  let onAbort: (() => void) | undefined;
  let ahead: Promise<NativeBodyChunk> | null = null;
  const readChunk = () => {
    const read = invoke<NativeBodyChunk>("http.fetch_read_body", { rid });
    // A read still under way when the body is dropped fails; nobody waits for it.
    read.catch(() => undefined);
    return read;
  };
  return new ReadableStream<Uint8Array>({
    start(controller) {
      if (!signal) return;
      onAbort = () => {
        cancelBody();
        try {
          controller.error(abortError(signal));
        } catch {
          // The stream already ended.
        }
      };
      signal.addEventListener("abort", onAbort, { once: true });
    },
    async pull(controller) {
      if (finished) return;
      try {
        const current = ahead ?? readChunk();
        ahead = null;
        const chunk = await current;
        if (finished) return;
        // Ask for the next piece before decoding this one, so the shell
        // prepares it meanwhile.
        if (!chunk.done) ahead = readChunk();
        const bytes = chunk.data ? base64ToBytes(chunk.data) : new Uint8Array(0);
        if (bytes.length > 0) controller.enqueue(bytes);
        if (chunk.done) {
          finished = true;
          if (onAbort) signal?.removeEventListener("abort", onAbort);
          controller.close();
        }
      } catch (error) {
        finished = true;
        if (onAbort) signal?.removeEventListener("abort", onAbort);
        controller.error(new TypeError(typeof error === "string" ? error : "The response body could not be read."));
      }
    },
    cancel() {
      cancelBody();
      if (onAbort) signal?.removeEventListener("abort", onAbort);
    },
  });
}

function reportRead(rid: number, read: number): Promise<void> {
  // A report for a body that ended or was dropped meanwhile answers as unknown: nothing to do.
  return invoke("http.fetch_body_read", { rid, read }).then(
    () => undefined,
    () => undefined,
  );
}

/**
 * The engine's stream of a body, read only as the caller reads, telling the
 * shell how far that is. Each piece passes on as it is, with no copy.
 */
function pacedBody(rid: number, body: ReadableStream<Uint8Array>): ReadableStream<Uint8Array> {
  const reader = body.getReader();
  let read = 0;
  let reported = 0;
  return new ReadableStream<Uint8Array>(
    {
      async pull(controller) {
        const { value, done } = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        controller.enqueue(value);
        read += value.length;
        if (read - reported >= BODY_READ_WINDOW / 2) {
          reported = read;
          void reportRead(rid, read);
        }
      },
      cancel(reason) {
        return reader.cancel(reason);
      },
    },
    { highWaterMark: 0 },
  );
}

/** The answer from a body address: the bytes as the shell streams them, or hands them over whole. */
async function rawBodyAnswer(
  channel: BodyChannel,
  address: string,
  whole: boolean,
  signal: AbortSignal | undefined | null,
): Promise<Response> {
  let answer: Response;
  try {
    answer = await channel(address, { signal: signal ?? undefined, whole });
  } catch (error) {
    if (signal?.aborted) throw abortError(signal);
    throw new TypeError("The response body could not be read.", { cause: error });
  }
  if (!answer.ok || !answer.body) throw new TypeError("The response body could not be read.");
  return answer;
}

/**
 * The engine's answer from a body address, shown with the service's status and
 * headers. A body asked for whole stays the engine's own: a Response built
 * around that stream would pass every piece of it through script, a quarter of
 * the time of a download of megabytes. A streamed body does pass through script,
 * as the price of its pacing (pacedBody). What depends on the content type (blob, form
 * data) reads it from the service's headers, as a built Response would.
 */
function withServiceHead(answer: Response, head: NativeResponseHead, statusText: string): Response {
  const { headers } = new Response(null, { headers: head.headers });
  // The engine's blob given the service's type by a slice, which shares its bytes:
  // a blob read again through a Response would hold a large download twice.
  const typedBlob = async () => {
    const [bytes, { type }] = await Promise.all([Response.prototype.blob.call(answer), new Response(null, { headers }).blob()]);
    return bytes.type === type ? bytes : bytes.slice(0, bytes.size, type);
  };
  Object.defineProperties(answer, {
    status: { value: head.status, configurable: true },
    statusText: { value: statusText, configurable: true },
    ok: { value: head.status >= 200 && head.status <= 299, configurable: true },
    headers: { value: headers, configurable: true },
    url: { value: head.url, configurable: true },
    blob: { value: typedBlob, configurable: true },
    formData: {
      value: async () => new Response(await Response.prototype.blob.call(answer), { headers }).formData(),
      configurable: true,
    },
    clone: { value: () => withServiceHead(Response.prototype.clone.call(answer), head, statusText), configurable: true },
  });
  return answer;
}

const JSON_TYPE = /^application\/(?:[\w.-]+\+)?json\s*(?:;|$)/i;

/**
 * Whether a response body is asked for whole rather than streamed: one of
 * announced length within WHOLE_BODY_LIMIT, and a JSON answer of unknown
 * length (the service sends a long list a slice at a time, with no length).
 * JSON is parsed whole in the page anyway, so the page holds no more for it,
 * and it arrives in about half the time a streamed read of the same bytes
 * takes (the shell hands over up to 256 MiB whole, far beyond any list).
 * Other bodies of unknown length (downloads) stream, paced.
 */
function readsWhole(header: (name: string) => string | undefined): boolean {
  const length = announcedBodyLength(header);
  if (length !== null) return length <= WHOLE_BODY_LIMIT;
  return JSON_TYPE.test(header("content-type") ?? "");
}

/**
 * Performs `fetch(input, init)` through the desktop shell. Resolves for any HTTP
 * status; rejects with a `TypeError` carrying the shell's text when no answer
 * could be obtained (refused URL, no connection), and with the abort reason
 * when `init.signal` fires.
 */
export async function desktopFetch(input: RequestInfo | URL, init: DesktopFetchInit = {}): Promise<Response> {
  const signal = init.signal ?? (input instanceof Request ? input.signal : undefined);
  if (signal?.aborted) throw abortError(signal);

  const method = (init.method ?? (input instanceof Request ? input.method : "GET")).toUpperCase();
  const headers = new Headers(init.headers ?? (input instanceof Request ? input.headers : undefined));
  const bytes = await requestBodyBytes(init.body, headers);
  if (signal?.aborted) throw abortError(signal);
  const channel = bodyChannel();
  const sendByAddress = channel !== null && bytes !== null && bytes.length > INLINE_REQUEST_BODY_LIMIT;

  const args: Record<string, unknown> = {
    method,
    url: requestUrl(input),
    headers: [...headers.entries()],
    body: bytes === null || sendByAddress ? null : bytesToBase64(bytes),
  };
  if (sendByAddress) args.bodyAddress = true;
  if (typeof init.timeoutMs === "number") args.timeoutMs = init.timeoutMs;

  let rid: number;
  let uploadAddress: string | undefined;
  try {
    const started = await invoke<number | { rid: number; bodyAddress: string }>("http.fetch", args);
    if (typeof started === "number") rid = started;
    else ({ rid, bodyAddress: uploadAddress } = started);
  } catch (error) {
    throw new TypeError(String(error), { cause: error });
  }

  const cancel = () => {
    invoke("http.fetch_cancel", { rid }).catch(() => undefined);
  };
  if (signal?.aborted) {
    cancel();
    throw abortError(signal);
  }
  signal?.addEventListener("abort", cancel, { once: true });

  if (uploadAddress !== undefined && channel && bytes) {
    let sent: Response | null = null;
    try {
      sent = await channel(uploadAddress, { body: bytes, signal: signal ?? undefined, whole: bytes.length <= WHOLE_BODY_LIMIT });
    } catch {
      // reported below
    }
    if (!sent?.ok) {
      signal?.removeEventListener("abort", cancel);
      cancel();
      if (signal?.aborted) throw abortError(signal);
      throw new TypeError("The request body could not be sent.");
    }
  }

  let head: NativeResponseHead;
  try {
    const sendArgs: Record<string, unknown> = { rid };
    if (channel && method !== "HEAD") sendArgs.rawBody = true;
    head = await raceAbort(invoke<NativeResponseHead>("http.fetch_send", sendArgs), signal);
  } catch (error) {
    if (signal?.aborted) throw abortError(signal);
    throw new TypeError(String(error), { cause: error });
  } finally {
    signal?.removeEventListener("abort", cancel);
  }

  init.onHead?.();
  const nullBody = NULL_BODY_STATUSES.has(head.status) || method === "HEAD";
  if (nullBody) invoke("http.fetch_cancel_body", { rid: head.rid }).catch(() => undefined);

  // A status text that a Response cannot carry is dropped rather than failing the request.
  const statusText = /^[\t\x20-\x7e\x80-\xff]*$/.test(head.statusText) ? head.statusText : "";
  if (!nullBody && head.bodyAddress !== undefined && channel) {
    const whole = readsWhole((wanted) => head.headers.find(([name]) => name.toLowerCase() === wanted)?.[1]);
    // A streamed body is paced by the page's reads from its first byte on.
    if (!whole) await reportRead(head.rid, 0);
    const answer = await rawBodyAnswer(channel, head.bodyAddress, whole, signal);
    const shown = whole ? answer : new Response(pacedBody(head.rid, answer.body!));
    return withServiceHead(shown, head, statusText);
  }
  const response = new Response(nullBody ? null : bodyStream(head.rid, signal), {
    status: head.status,
    statusText,
    headers: head.headers,
  });
  Object.defineProperty(response, "url", { value: head.url, configurable: true });
  return response;
}

// Under WebDriver automation only (benchmarks and shell tests), the transport is
// reachable from outside the bundle, so that it is measured as the page uses it.
if (typeof navigator !== "undefined" && navigator.webdriver && typeof window !== "undefined") {
  Object.defineProperty(window, "__VELMORA_DESKTOP_FETCH__", { value: desktopFetch, configurable: true });
}
