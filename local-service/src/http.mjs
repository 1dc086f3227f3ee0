// Response and body helpers shared by every route.
import { isSlicedAnswer, writeSliced } from "./slicedJson.mjs";

/**
 * Answers of the API may be read by any origin (the interface also runs from
 * the desktop shell's own scheme); a response marked same-origin-only (the
 * test controls) never carries the header that would let another origin read it.
 */
const sameOriginResponses = new WeakSet();

/** Marks `res` as an answer only the stand-in's own origin may read. */
export function answerSameOriginOnly(res) {
  sameOriginResponses.add(res);
}

function corsHeader(res) {
  return sameOriginResponses.has(res) ? {} : { "Access-Control-Allow-Origin": "*" };
}

/**
 * Sends `body` as JSON. A long list, or an object holding one, is written a
 * slice at a time (slicedJson.mjs): the returned promise settles once it is
 * written, and never rejects (a failure before the headers answers 500, one
 * after them drops the connection). Any other answer is written at once.
 */
export function sendJson(res, status, body, headers = {}) {
  // The real service never answers a success with an empty body: routes use sendNoContent.
  if (body === undefined && status >= 200 && status < 300) throw new Error(`empty ${status} answer: use sendNoContent`);
  if (isSlicedAnswer(body)) return sendSliced(res, status, body, headers);
  const text = body === undefined ? "" : JSON.stringify(body);
  res.writeHead(status, jsonHeaders(res, headers));
  res.end(text);
}

function jsonHeaders(res, headers) {
  return { "Content-Type": "application/json", ...corsHeader(res), ...headers };
}

async function sendSliced(res, status, body, headers) {
  try {
    await writeSliced(res, body, () => res.writeHead(status, jsonHeaders(res, headers)));
  } catch (error) {
    console.error("VELMORA local service error", error);
    if (!res.headersSent) sendJson(res, 500, { detail: "Internal server error" });
    else res.destroy();
  }
}

/** A success without a body: always 204, never an empty 200. */
export function sendNoContent(res, headers = {}) {
  res.writeHead(204, { ...corsHeader(res), ...headers });
  res.end();
}

/** A validation failure in the service's shape: 422 with a list of {loc, type, msg}. */
export function sendValidationError(res, errors) {
  sendJson(res, 422, { detail: errors });
}

/**
 * A refusal thrown from anywhere inside a route (access checks, validation,
 * lookups); the router answers it as `{detail}` with the status.
 */
export class HttpError extends Error {
  constructor(status, detail, headers = {}) {
    super(typeof detail === "string" ? detail : `HTTP ${status}`);
    this.status = status;
    this.detail = detail;
    this.headers = headers;
  }
}

/** What a declarative route handler returns: an answer with a status other than 200, or headers. */
export class Reply {
  constructor(status, body, headers = {}) {
    this.status = status;
    this.body = body;
    this.headers = headers;
  }

  /** @returns {void | Promise<void>} a promise while a long list is being written */
  send(res) {
    if (this.status === 204) return sendNoContent(res, this.headers);
    return sendJson(res, this.status, this.body, this.headers);
  }
}

export const reply = (status, body, headers) => new Reply(status, body, headers);
export const created = (body) => new Reply(201, body);
export const noContent = () => new Reply(204);

/** The body as a plain object, or null when it is missing, not JSON, or not an object. */
export function objectBody(body) {
  return body && typeof body === "object" && !Array.isArray(body) && !("__invalid_json" in body) ? body : null;
}

/** The largest request body any route takes (1 MiB); a bigger one gets 413. */
export const MAX_BODY_BYTES = 1024 * 1024;
// Past the limit the rest of a body is read and thrown away, so that the client still gets its
// 413; a sender that goes on beyond this many bytes loses the connection instead.
const DISCARD_LIMIT_BYTES = 16 * MAX_BODY_BYTES;

export const BODY_TOO_LARGE = "Request body too large.";

/**
 * The request body parsed as JSON; `undefined` when empty, `{__invalid_json}`
 * when not JSON. Throws a 413 HttpError when the body is larger than `limit`,
 * whether its Content-Length says so up front or a chunked body grows past it.
 * `onSize` receives the body's length in bytes.
 * @param {import("node:http").IncomingMessage} req
 * @param {{ limit?: number, onSize?: (size: number) => void }} [options]
 */
export async function readJsonBody(req, { limit = MAX_BODY_BYTES, onSize } = {}) {
  const declared = Number(req.headers["content-length"]);
  if (Number.isFinite(declared) && declared > DISCARD_LIMIT_BYTES) {
    req.socket.destroy();
    throw new HttpError(413, BODY_TOO_LARGE);
  }
  const chunks = [];
  let size = 0;
  for await (const chunk of req) {
    size += chunk.length;
    if (size > DISCARD_LIMIT_BYTES) {
      req.socket.destroy();
      throw new HttpError(413, BODY_TOO_LARGE);
    }
    if (size <= limit) chunks.push(chunk);
  }
  onSize?.(size);
  if (size > limit) throw new HttpError(413, BODY_TOO_LARGE, { Connection: "close" });
  const text = Buffer.concat(chunks).toString("utf8");
  if (!text) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return { __invalid_json: text };
  }
}
