import { QueryClient } from "@tanstack/react-query";
import { json, routeKey } from "@/test/fakeApi";
import { valueLabel, SUBCONTRACTOR_TRADES } from "./subcontractorRecords";
import { refreshReads } from "@/records/resourceWrite";
import { SUBCONTRACTOR_WRITE_INVALIDATIONS, subcontractorsApi } from "./subcontractorsApi";

function recordRequests() {
  const sent: { key: string; search: string; body: unknown }[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    sent.push({
      key: routeKey(input, init),
      search: new URL(String(input)).search,
      body: typeof init.body === "string" ? JSON.parse(init.body) : undefined,
    });
    return init.method === "DELETE" ? new Response(null, { status: 204 }) : json(200, []);
  });
  return sent;
}

afterEach(() => vi.restoreAllMocks());

describe("subcontractorsApi", () => {
  it.each([
    [["all"], ""],
    [["all", true], "?include_archived=true"],
    [[7, true], "?business_id=7&include_archived=true"],
    [[7, false], "?business_id=7"],
  ] as const)("getSubcontractors%j asks for /subcontractors%s", async (args, search) => {
    const sent = recordRequests();
    await subcontractorsApi.getSubcontractors(...(args as unknown as [number | "all", boolean?]));
    expect(sent).toEqual([{ key: "GET /subcontractors", search, body: undefined }]);
  });

  it("sends each write to its path with its method and body", async () => {
    const sent = recordRequests();
    await subcontractorsApi.updateSubcontractor(4, { preferred: true });
    await subcontractorsApi.archiveSubcontractor(4);
    await subcontractorsApi.restoreSubcontractor(4);
    await subcontractorsApi.deleteSubcontractorPermanently(4);
    await subcontractorsApi.deleteSubcontractorDocument(8);
    await subcontractorsApi.deleteSubcontractorPayment(9);
    await subcontractorsApi.updateSubcontractorPayment(9, {
      project_id: null,
      payment_date: "2026-01-01",
      amount: 0,
      payment_method: null,
      check_number: null,
      notes: null,
      expected_updated_at: "t",
    });
    await subcontractorsApi.setProjectSubcontractors(5, []);
    await subcontractorsApi.getSubcontractorPaymentSummary();
    expect(sent.map((entry) => entry.key)).toEqual([
      "PATCH /subcontractors/4",
      "DELETE /subcontractors/4",
      "POST /subcontractors/4/restore",
      "DELETE /subcontractors/4/permanent",
      "DELETE /subcontractors/records/documents/8",
      "DELETE /subcontractors/records/payments/9",
      "PATCH /subcontractors/records/payments/9",
      "PUT /subcontractors/project/5",
      "GET /subcontractors/payment-summary",
    ]);
    expect(sent[0].body).toEqual({ preferred: true });
    expect(sent[2].body).toBeUndefined();
    expect(sent[7].body).toEqual({ subcontractor_ids: [] });
  });

  it("shows an unknown key as itself", () => {
    expect(valueLabel(SUBCONTRACTOR_TRADES, "hvac")).toBe("HVAC");
    expect(valueLabel(SUBCONTRACTOR_TRADES, "masonry")).toBe("masonry");
  });

  it("refreshes the register, details, summary and history after a write", async () => {
    const client = new QueryClient();
    const spy = vi.spyOn(client, "invalidateQueries");
    await refreshReads(client, SUBCONTRACTOR_WRITE_INVALIDATIONS);
    expect(spy.mock.calls.map(([filters]) => filters?.queryKey)).toEqual([
      ["subcontractors"],
      ["subcontractor-detail"],
      ["subcontractor-payment-summary"],
      ["timeline-events"],
    ]);
  });
});
