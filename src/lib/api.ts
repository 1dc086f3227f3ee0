/**
 * The one way from the web interface to the service's REST API.
 *
 * `apiRequest` joins the base URL and a path, adds the JSON content type and
 * the bearer token, sends through the transport that suits the runtime,
 * retries a read once when the connection fails, gives up when the service
 * does not answer in time (apiTimeLimit.ts), and turns every failure into an
 * `ApiError` whose message can be shown to the user unchanged.
 */
import { BUILD_ALLOW_LOCAL_API, BUILD_API_BASE_URL } from "./buildConfig";
import { resolveApiBaseUrl } from "./apiBaseUrl";
import { formatApiDetail } from "./apiErrorFormat";
import { transportFetch } from "./apiTransport";
import { requestBodyBytes, requestTimeLimit } from "./apiTimeLimit";
import { RequestDeadline } from "./requestDeadline";
import { isDesktopShellRuntime } from "./runtime";
import { parseJsonAnswer } from "./unchangedAnswers";
import { useAuthStore } from "./tokenStore";

export { formatApiDetail } from "./apiErrorFormat";
export type { ApiErrorDetail, ApiValidationError, LegalAcceptanceDetail } from "./apiErrorFormat";
export { DEFAULT_API_BASE_URL } from "./apiBaseUrl";
export { isDesktopShellRuntime, isMobileShellRuntime } from "./runtime";

export const LEGAL_ACCEPTANCE_REQUIRED_STATUS = 428;
export const LEGAL_ACCEPTANCE_REQUIRED_CODE = "legal_acceptance_required";
export const LEGAL_ACCEPTANCE_REQUIRED_EVENT = "velmora:legal-acceptance-required";
export const API_RETRY_DELAY_MS = 250;

export const CONNECTION_FAILED_MESSAGE = "Unable to connect to VELMORA. Check your connection and try again.";
/** What a failure says when nothing more is known of it. */
export const REQUEST_FAILED_MESSAGE = "The request could not be completed.";

export class ApiError extends Error {
  status: number;
  detail?: unknown;
  body?: unknown;

  constructor(message: string, status: number, detail?: unknown, body?: unknown) {
    super(message);
    this.status = status;
    this.detail = detail;
    this.body = body;
  }
}

const apiBaseUrl = resolveApiBaseUrl({
  configuredUrl: BUILD_API_BASE_URL,
  allowLocalApi: BUILD_ALLOW_LOCAL_API,
  isDevelopment: import.meta.env.DEV,
  isDesktopShell: isDesktopShellRuntime(),
});

/** The API base URL fixed when the page loaded. */
export function getApiBaseUrl(): string {
  return apiBaseUrl;
}

/** True for any object shaped like a 428 legal-acceptance demand. */
export function isLegalAcceptanceRequiredError(value: unknown): boolean {
  if (typeof value !== "object" || value === null) return false;
  const { status, detail } = value as { status?: unknown; detail?: unknown };
  return (
    status === LEGAL_ACCEPTANCE_REQUIRED_STATUS &&
    typeof detail === "object" &&
    detail !== null &&
    (detail as { code?: unknown }).code === LEGAL_ACCEPTANCE_REQUIRED_CODE
  );
}

export interface ApiRequestOptions extends Omit<RequestInit, "headers"> {
  /** Send the bearer token (default true). */
  authenticated?: boolean;
  /** "response": the answer itself, once known to be a success, for a caller that reads its body as a stream. */
  responseType?: "json" | "blob" | "response";
  headers?: Record<string, string>;
}

function describeFailure(reason: unknown): string {
  if (reason instanceof Error) return `${reason.name}: ${reason.message}`;
  if (typeof reason === "object" && reason !== null && "name" in reason && "message" in reason) {
    const { name, message } = reason as { name: unknown; message: unknown };
    return `${String(name)}: ${String(message)}`;
  }
  return String(reason);
}

function wait(milliseconds: number): Promise<void> {
  return new Promise((resolve) => window.setTimeout(resolve, milliseconds));
}

async function errorFromResponse(response: Response): Promise<ApiError> {
  try {
    const text = await response.text();
    let body: unknown = null;
    if (text) {
      try {
        body = JSON.parse(text);
      } catch {
        body = text;
      }
    }
    const detail =
      typeof body === "object" && body !== null && !Array.isArray(body) && "detail" in body
        ? (body as { detail: unknown }).detail
        : body;
    const message = formatApiDetail(detail) || REQUEST_FAILED_MESSAGE;
    return new ApiError(message, response.status, detail, body);
  } catch {
    return new ApiError(response.statusText || REQUEST_FAILED_MESSAGE, response.status);
  }
}

// The general signature comes last, so that tools reading "the" signature (mocks in tests) see it.
export function apiRequest(path: string, options: ApiRequestOptions & { responseType: "blob" }): Promise<Blob | undefined>;
export function apiRequest(path: string, options: ApiRequestOptions & { responseType: "response" }): Promise<Response>;
export function apiRequest<T = unknown>(path: string, options?: ApiRequestOptions): Promise<T>;
export async function apiRequest(path: string, options: ApiRequestOptions = {}): Promise<unknown> {
  const limit = requestTimeLimit({
    bodyBytes: requestBodyBytes(options.body),
    download: (options.responseType ?? "json") !== "json",
  });
  const deadline = new RequestDeadline(limit.milliseconds, options.signal);
  try {
    return await deadline.race(exchange(path, options, deadline, limit.untilAnswerBegins));
  } catch (failure) {
    // A hung service reads as a lost connection, which every page already explains.
    if (deadline.timedOut && failure === deadline.signal.reason) {
      throw new ApiError(CONNECTION_FAILED_MESSAGE, 0, describeFailure(deadline.signal.reason));
    }
    throw failure;
  } finally {
    deadline.end();
  }
}

async function exchange(
  path: string,
  options: ApiRequestOptions,
  deadline: RequestDeadline,
  untilAnswerBegins: boolean,
): Promise<unknown> {
  const { authenticated = true, responseType = "json", headers: callerHeaders, ...init } = options;
  const token = useAuthStore.getState().token;
  const url = `${apiBaseUrl}${path}`;
  const method = (init.method ?? "GET").toUpperCase();
  const attempts = method === "GET" || method === "HEAD" ? 2 : 1;

  const headers: Record<string, string> = { "Content-Type": "application/json" };
  if (authenticated && typeof token === "string" && token) headers.Authorization = `Bearer ${token}`;
  for (const [name, value] of Object.entries(callerHeaders ?? {})) {
    // Header names are case-insensitive: a caller's "content-type" replaces ours.
    for (const existing of Object.keys(headers)) {
      if (existing.toLowerCase() === name.toLowerCase()) delete headers[existing];
    }
    headers[name] = value;
  }

  const answerBegan = untilAnswerBegins ? () => deadline.stop() : undefined;
  const send = async (sentHeaders: Record<string, string>): Promise<Response> => {
    for (let attempt = 1; ; attempt += 1) {
      try {
        return await transportFetch(url, { ...init, headers: sentHeaders, signal: deadline.signal }, answerBegan);
      } catch (reason) {
        // An aborted request (time up, or the caller's signal) is not tried again.
        if (attempt >= attempts || deadline.signal.aborted)
          throw new ApiError(CONNECTION_FAILED_MESSAGE, 0, describeFailure(reason));
        await wait(API_RETRY_DELAY_MS);
      }
    }
  };

  let response = await send(headers);
  if (response.status === 401 && headers.Authorization !== undefined && callerHeaders?.Authorization === undefined) {
    // The token may have been renewed while this request travelled (the service revokes the old
    // one at once): a 401 never reached the route, so it is sent once more with the new token.
    const renewal = useAuthStore.getState().renewal;
    if (renewal) await renewal.catch(() => undefined);
    const current = useAuthStore.getState().token;
    if (current && current !== token) {
      response = await send({ ...headers, Authorization: `Bearer ${current}` });
    }
  }

  if (!response.ok) {
    const error = await errorFromResponse(response);
    if (isLegalAcceptanceRequiredError(error)) {
      window.dispatchEvent(new CustomEvent(LEGAL_ACCEPTANCE_REQUIRED_EVENT, { detail: error.detail }));
    }
    throw error;
  }

  if (responseType === "response") return response;
  if (response.status === 204) return undefined;

  // The answer's bytes become the Blob as they are (in the shell too): no second copy.
  if (responseType === "blob") return response.blob();
  // Read as bytes and parsed once whole: json() decodes the text on the page's
  // thread as it arrives, which held a long list's page back by tens of ms.
  return parseJsonAnswer(method === "GET" ? url : null, await response.arrayBuffer());
}
