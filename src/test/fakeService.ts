/**
 * A recording fake of the service for module tests: answers
 * "METHOD /path" (path below /api/v1, query aside) from a table and keeps every
 * request with its query and JSON body.
 */
import { json, routeKey } from "./fakeApi";
import { useAuthStore } from "@/lib/tokenStore";

export interface RecordedRequest {
  key: string;
  search: string;
  body: unknown;
}

export type FakeRoute = (request: RecordedRequest) => Response | Promise<Response>;

export function installFakeService(routes: Record<string, FakeRoute>) {
  const requests: RecordedRequest[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit = {}) => {
      const request = {
        key: routeKey(input, init),
        search: new URL(String(input)).search,
        body: init.body ? JSON.parse(String(init.body)) : undefined,
      };
      requests.push(request);
      const handler = routes[request.key];
      return handler ? handler(request) : json(404, { detail: "Not found." });
    }),
  );
  useAuthStore.setState({ token: "calendar-test-token" });
  return { requests, routes };
}

export { json };
