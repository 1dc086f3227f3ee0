// Pieces for tests that answer the page's API requests from a table of
// handlers keyed "METHOD /path" (the path below /api/v1).
import type { ApiError } from "@/lib/api";
import { useAuthStore } from "@/lib/tokenStore";

export type Handler = (init: RequestInit) => Response | Promise<Response>;

/**
 * The page's `fetch`, replaced for every test of the file by a mock (returned)
 * that starts empty, signed out and on real timers.
 */
export function stubbedFetch() {
  const fetchMock = vi.fn<(url: string, init: RequestInit) => Promise<Response>>();
  beforeEach(() => {
    fetchMock.mockReset();
    vi.stubGlobal("fetch", fetchMock);
    useAuthStore.setState({ token: null });
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });
  return fetchMock;
}

/** An answer with the given status and body as it is. */
export function answer(status: number, body: string | null, init: ResponseInit = {}): Response {
  return new Response(body, { status, ...init });
}

/** What `promise` rejected with; fails the test when it resolves. */
export async function rejectionOf<T = ApiError>(promise: Promise<unknown>): Promise<T> {
  try {
    await promise;
  } catch (error) {
    return error as T;
  }
  throw new Error("expected the request to fail");
}

/** A JSON answer with the given status. */
export const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });

/** The "METHOD /path" key of a request, its path taken below /api/v1. */
export function routeKey(input: RequestInfo | URL, init: RequestInit): string {
  return `${init.method ?? "GET"} ${new URL(String(input)).pathname.replace(/^\/api\/v1/, "")}`;
}
