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

/** The body as a plain object, or null when it is missing, not JSON, or not an object. */
export function objectBody(body) {
  return body && typeof body === "object" && !Array.isArray(body) && !("__invalid_json" in body) ? body : null;
}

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
