// Shared pieces of the console's component tests: customer records and a page
// rendered with its own query cache against a table of faked answers.
import { render } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, Route, Routes } from "react-router";
import type { ReactNode } from "react";
import { json, routeKey, type Handler } from "../../test/fakeApi";
import { Where } from "../../test/Where";
import type { ConsoleCustomer } from "./api/consoleRecords";
import { ConsoleScroller } from "./components/ConsoleScroller";

export function customer(fields: Partial<ConsoleCustomer> & Pick<ConsoleCustomer, "id" | "name">): ConsoleCustomer {
  return {
    email: `owner@${String(fields.name).toLowerCase().replace(/\W+/g, "")}.example`,
    environment: "production",
    is_test_customer: false,
    is_protected: false,
    created_at: "2025-01-10T16:00:00Z",
    email_verified_at: "2025-01-11T16:00:00Z",
    last_activity_at: null,
    business_count: 2,
    user_count: 6,
    open_improvements: 1,
    latest_terms_accepted_at: "2025-02-01T16:00:00Z",
    latest_terms_version: "2026-09-25",
    can_suspend: true,
    access_suspended_by_admin: false,
    can_permanently_delete: false,
    ...fields,
  };
}

export interface SentRequest {
  key: string;
  body: unknown;
}

/** Answers window.fetch from `routes` ("METHOD /path" below /api/v1) and records every request. */
export function fakeService(routes: Record<string, Handler>): SentRequest[] {
  const sent: SentRequest[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const key = routeKey(input, init);
    sent.push({ key, body: typeof init.body === "string" ? JSON.parse(init.body) : undefined });
    const handler = routes[key];
    return handler ? handler(init) : json(404, { detail: "Not found" });
  });
  return sent;
}

/**
 * Gives every element a viewport-sized client box: the test DOM lays nothing
 * out, and the customer list draws only the rows its scroller can show.
 */
export function layOutScroller(height = 2000) {
  vi.spyOn(Element.prototype, "clientHeight", "get").mockReturnValue(height);
  vi.spyOn(Element.prototype, "clientWidth", "get").mockReturnValue(1200);
}

export function renderAt(entry: string, element: ReactNode) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return {
    client,
    ...render(
      <QueryClientProvider client={client}>
        <MemoryRouter initialEntries={[entry]}>
          <Routes>
            <Route path="/console/*" element={<ConsoleScroller>{element}</ConsoleScroller>} />
            <Route path="*" element={<p>elsewhere</p>} />
          </Routes>
          <Where />
        </MemoryRouter>
      </QueryClientProvider>,
    ),
  };
}
