// Pieces for tests that answer the page's API requests from a table of
// handlers keyed "METHOD /path" (the path below /api/v1).

export type Handler = (init: RequestInit) => Response | Promise<Response>;

/** A JSON answer with the given status. */
export const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });

/** The "METHOD /path" key of a request, its path taken below /api/v1. */
export function routeKey(input: RequestInfo | URL, init: RequestInit): string {
  return `${init.method ?? "GET"} ${new URL(String(input)).pathname.replace(/^\/api\/v1/, "")}`;
}
