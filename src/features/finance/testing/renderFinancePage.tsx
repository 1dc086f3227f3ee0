// The finance page over a fake service: seeded lists, recorded requests and
// per-route answers for writes, for the page's component tests.
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json } from "@/test/fakeApi";
import { FinancePage } from "../FinancePage";

export const BUSINESSES = {
  businesses: [
    { id: 2, name: "North Shop", timezone: "America/Denver", logo_url: null, is_personal: false },
    { id: 3, name: "South Shop", timezone: "America/Phoenix", logo_url: null, is_personal: false },
  ],
  active_business_id: null,
  primary_business_id: null,
};

export const SUPPLIERS = [
  { id: 1, name: "Summit Lumber", abbreviation: "SL" },
  { id: 2, name: "Ridge Hardware", abbreviation: "RH" },
];

export const PRODUCTS = Array.from({ length: 250 }, (_, index) => ({
  id: index + 1,
  supplier_id: 1,
  sku: `SKU-${index}`,
  description: index === 3 ? "2x4 stud" : `Item ${index}`,
  unit: "each",
  equivalence_key: index === 7 ? "2X4-8" : null,
  price_cents: 1999,
  manual: index === 0,
  updated_at: "2026-01-01T00:00:00Z",
}));

export const HISTORY = [
  {
    id: 9,
    kind: "payment_reversed",
    actor_id: "usr_1",
    estimate_id: null,
    invoice_id: 4,
    detail: { amount_cents: -5000, payment_event_id: 8, reason: "" },
    created_at: "2026-01-02T00:00:00Z",
  },
  {
    id: 10,
    kind: "ledger_export",
    actor_id: "usr_1",
    estimate_id: 2,
    invoice_id: null,
    detail: { note: "<b>bold</b>" },
    created_at: "2026-01-03T00:00:00Z",
  },
];

export const PROJECTS = [
  { id: 5, name: "Porch rebuild", business_id: 2 },
  { id: 6, name: "Elsewhere", business_id: 3 },
];

export type Sent = { method: string; path: string; body: unknown };

export type WriteAnswers = Record<string, (body: unknown, init: RequestInit) => Response | Promise<Response>>;

/**
 * `lists` replaces seeded lists by name ("suppliers", "estimates"…); a function is read at each request.
 * `projects` is the project list the estimate editor offers.
 */
export function renderPage({
  role = "admin",
  writes = {} as WriteAnswers,
  lists = {} as Record<string, unknown[] | (() => unknown[])>,
  projects = PROJECTS as unknown[],
} = {}) {
  const sent: Sent[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    const method = init.method ?? "GET";
    const body = typeof init.body === "string" ? JSON.parse(init.body) : undefined;
    sent.push({ method, path, body });
    if (method !== "GET") return (await writes[`${method} ${path}`]?.(body, init)) ?? new Response(null, { status: 204 });
    if (path === "/businesses") return json(200, BUSINESSES);
    if (path === "/field-notes/projects") return json(200, projects);
    if (path === "/auth/me") return json(200, { id: "u1", email: "a@b.test", role, is_owner: role !== "admin" });
    const list = /^\/finance\/businesses\/(\d+)\/(\w+)$/.exec(path);
    if (list) {
      const given = lists[list[2]];
      return json(
        200,
        (typeof given === "function" ? given() : given) ??
          { suppliers: SUPPLIERS, products: PRODUCTS, history: HISTORY }[list[2]] ??
          [],
      );
    }
    return json(404, { detail: "Not found" });
  });
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={queryClient}>
      <FinancePage />
    </QueryClientProvider>,
  );
  return { writes: () => sent.filter((request) => request.method !== "GET"), sent };
}

export const openTool = async (label: string) => {
  await userEvent.click(await screen.findByRole("button", { name: /Tools/ }));
  await userEvent.click(screen.getByRole("menuitem", { name: label }));
};
