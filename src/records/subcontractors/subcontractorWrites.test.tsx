import type { ReactNode } from "react";
import { act, renderHook } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { ApiError } from "@/lib/api";
import { UndoContext, type RegisterUndoOptions } from "@/lib/undo";
import { useResourceWrite, type WriteOptions } from "@/records/resourceWrite";
import { json, routeKey } from "@/test/fakeApi";
import type { SubcontractorDocument, SubcontractorPayment } from "./subcontractorRecords";
import { refreshAfterConflict, subcontractorWrites } from "./subcontractorWrites";

const document: SubcontractorDocument = {
  id: 8,
  subcontractor_id: 3,
  document_type: "w9",
  title: "W-9 2026",
  file_url: null,
  issue_date: null,
  expiration_date: "2027-01-31",
  notes: null,
  created_at: "2026-01-01T00:00:00Z",
  updated_at: "2026-01-01T00:00:00Z",
};

const payment: SubcontractorPayment = {
  id: 9,
  subcontractor_id: 3,
  business_id: 2,
  project_id: 5,
  project_name: "Porch",
  business_name: "North Shop",
  payment_date: "2026-03-05",
  amount: 1250.5,
  payment_method: "Check",
  check_number: "1001",
  notes: null,
  created_at: "2026-03-05T10:00:00Z",
  updated_at: "2026-03-05T10:00:00Z",
};

type Wrapper = (props: { children: ReactNode }) => ReactNode;

function setup() {
  const client = new QueryClient();
  const invalidate = vi.spyOn(client, "invalidateQueries");
  const sent: { key: string; body: unknown }[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    sent.push({ key: routeKey(input, init), body: typeof init.body === "string" ? JSON.parse(init.body) : undefined });
    return init.method === "DELETE" ? new Response(null, { status: 204 }) : json(201, {});
  });
  // The undo bar as the write sees it: what it offers is kept here.
  const offered: RegisterUndoOptions[] = [];
  const undo = { registerUndo: (offer: RegisterUndoOptions) => void offered.push(offer) };
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>
      <UndoContext.Provider value={undo}>{children}</UndoContext.Provider>
    </QueryClientProvider>
  );
  return { client, invalidate, sent, offered, wrapper };
}

const refreshed = (invalidate: ReturnType<typeof setup>["invalidate"]) =>
  invalidate.mock.calls.map(([filters]) => filters?.queryKey);
const EVERY_READ = [["subcontractors"], ["subcontractor-detail"], ["subcontractor-payment-summary"], ["timeline-events"]];

/** Deletes `record` through the write `options` in a page drawn with `wrapper`. */
const deleting =
  <TRecord,>(options: WriteOptions<TRecord, unknown>, record: TRecord) =>
  (wrapper: Wrapper) => {
    const { result } = renderHook(() => useResourceWrite(options), { wrapper });
    return act(() => result.current.run(record));
  };

afterEach(() => vi.restoreAllMocks());

describe("deleting a document or a payment", () => {
  it.each([
    [
      "a document",
      deleting(subcontractorWrites.deleteDocument, document),
      "DELETE /subcontractors/records/documents/8",
      "Document deleted.",
      "POST /subcontractors/3/documents",
      {
        document_type: "w9",
        title: "W-9 2026",
        file_url: null,
        issue_date: null,
        expiration_date: "2027-01-31",
        notes: null,
      },
    ],
    [
      "a payment",
      deleting(subcontractorWrites.deletePayment, payment),
      "DELETE /subcontractors/records/payments/9",
      "Payment deleted.",
      "POST /subcontractors/3/payments",
      {
        business_id: 2,
        project_id: 5,
        payment_date: "2026-03-05",
        amount: 1250.5,
        payment_method: "Check",
        check_number: "1001",
        notes: null,
      },
    ],
  ])("offers %s back, posted again to its subcontractor as it was", async (_case, remove, deleted, message, posted, body) => {
    const { invalidate, sent, offered, wrapper } = setup();
    await remove(wrapper);
    expect(sent).toEqual([{ key: deleted, body: undefined }]);
    expect(refreshed(invalidate)).toEqual(EVERY_READ);
    expect(offered.map((offer) => offer.message)).toEqual([message]);

    invalidate.mockClear();
    await offered[0].onUndo();
    expect(sent[1]).toEqual({ key: posted, body });
    expect(refreshed(invalidate)).toEqual(EVERY_READ);
  });
});

describe("a refusal because the record changed meanwhile", () => {
  it.each([
    ["a conflict reads every subcontractor read again", new ApiError("Changed by someone else.", 409), EVERY_READ],
    ["another refusal reads nothing", new ApiError("Not allowed.", 403), []],
    ["a lost connection reads nothing", new Error("offline"), []],
  ])("%s", async (_case, failure, keys) => {
    const client = new QueryClient();
    const invalidate = vi.spyOn(client, "invalidateQueries");
    await refreshAfterConflict(client, failure);
    expect(refreshed(invalidate)).toEqual(keys);
  });
});
