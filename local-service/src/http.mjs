// Response and body helpers shared by every route.
export function sendJson(res, status, body, headers = {}) {
  // The real service never answers a success with an empty body: routes use sendNoContent.
  if (body === undefined && status >= 200 && status < 300) throw new Error(`empty ${status} answer: use sendNoContent`);
  const text = body === undefined ? "" : JSON.stringify(body);
  res.writeHead(status, {
    "Content-Type": "application/json",
    "Access-Control-Allow-Origin": "*",
    ...headers,
  });
  res.end(text);
}

/** A success without a body: always 204, never an empty 200. */
export function sendNoContent(res, headers = {}) {
  res.writeHead(204, { "Access-Control-Allow-Origin": "*", ...headers });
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

  send(res) {
    if (this.status === 204) return sendNoContent(res, this.headers);
    sendJson(res, this.status, this.body, this.headers);
  }
}

export const reply = (status, body, headers) => new Reply(status, body, headers);
export const created = (body) => new Reply(201, body);
export const noContent = () => new Reply(204);

/** The body as a plain object, or null when it is missing, not JSON, or not an object. */
export function objectBody(body) {
  return body && typeof body === "object" && !Array.isArray(body) && !("__invalid_json" in body) ? body : null;
}

/** The request body parsed as JSON; `undefined` when empty, `{__invalid_json}` when not JSON. */
export async function readJsonBody(req) {
  const chunks = [];
  for await (const chunk of req) chunks.push(chunk);
  const text = Buffer.concat(chunks).toString("utf8");
  if (!text) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return { __invalid_json: text };
  }
}
