import type { ReactNode } from "react";
import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { apiRequest, ApiError } from "@/lib/api";
import { ACTION_FAILED } from "@/features/finance/api/financeWrites";
import { useFinanceActions, type FinanceActions } from "./useFinanceActions";

vi.mock("@/lib/api", async (original) => ({ ...(await original<typeof import("@/lib/api")>()), apiRequest: vi.fn() }));

const request = vi.mocked(apiRequest);

function setup() {
  const queryClient = new QueryClient();
  const invalidate = vi.spyOn(queryClient, "invalidateQueries");
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  );
  return { invalidate, ...renderHook(() => useFinanceActions(2), { wrapper }) };
}

const supplier = { name: "Summit Lumber", abbreviation: "SL" };
const UPLOAD = { filename: "p.csv", content_base64: "", mapping: {} };

afterEach(() => request.mockReset());

describe("the finance workspace's writes", () => {
  it("reads the business's finance lists again only after a change went through, and puts a refusal on the banner", async () => {
    const { result, invalidate } = setup();
    request.mockResolvedValueOnce({ id: 7, ...supplier });
    await act(() => result.current.suppliers.add.run(supplier));
    expect(request).toHaveBeenCalledWith("/finance/businesses/2/suppliers", { method: "POST", body: JSON.stringify(supplier) });
    expect(invalidate).toHaveBeenCalledWith({ queryKey: ["finance", 2] });

    invalidate.mockClear();
    request.mockRejectedValueOnce(new ApiError("Refused.", 403));
    await act(() => result.current.suppliers.add.run(supplier));
    expect(invalidate).not.toHaveBeenCalled();
    expect(result.current.failure).toBe("Refused.");
  });

  it.each<[string, (actions: FinanceActions) => Promise<unknown>]>([
    ["an estimate's preview", (actions: FinanceActions) => actions.estimates.preview.run({} as never)],
    [
      "a price file's preview",
      (actions: FinanceActions) => actions.suppliers.previewImport.run({ supplierId: 3, upload: UPLOAD }),
    ],
    ["a price file read", (actions: FinanceActions) => actions.suppliers.readPriceFile.run(new File(["sku,price"], "p.csv"))],
  ])("reads the business's finance lists again after %s, as after every action", async (_case, action) => {
    const { result, invalidate } = setup();
    request.mockResolvedValueOnce({ missing_lines: [], mapping: {} });
    await act(async () => {
      await action(result.current);
    });
    expect(invalidate).toHaveBeenCalledWith({ queryKey: ["finance", 2] });
  });

  it("refuses a price file above 5 MB on the banner, reading nothing and no list again", async () => {
    const { result, invalidate } = setup();
    const big = new File(["x"], "big.csv");
    Object.defineProperty(big, "size", { value: 5_000_001 });
    await act(() => result.current.suppliers.readPriceFile.run(big));
    expect(result.current.failure).toBe("File must be at most 5 MB.");
    expect(invalidate).not.toHaveBeenCalled();
  });

  it.each([
    ["a failure without a message", {}, ACTION_FAILED],
    ["an error with an empty message", new Error(""), ACTION_FAILED],
    ["the shell's plain-text error", "The desktop bridge is not available", "The desktop bridge is not available"],
  ])("shows %s on the banner as %j", async (_case, failure, shown) => {
    const { result } = setup();
    request.mockRejectedValueOnce(failure);
    await act(() =>
      result.current.payments.reverse.run({ invoiceId: 1, paymentId: 2, reversal: { reason: "r", request_key: "k" } }),
    );
    expect(result.current.failure).toBe(shown);
  });

  it("drops a write asked for while another runs, and clears the banner and the notice when one starts", async () => {
    const { result } = setup();
    let finish: (value: unknown) => void = () => undefined;
    request.mockReturnValueOnce(new Promise((resolve) => (finish = resolve)));
    act(() => {
      result.current.setNotice("Earlier.");
      result.current.fail("Earlier failure.");
    });
    let first: Promise<unknown> = Promise.resolve();
    act(() => {
      first = result.current.suppliers.add.run(supplier);
    });
    expect(result.current.notice).toBe("");
    expect(result.current.failure).toBe("");
    await waitFor(() => expect(result.current.busy).toBe(true));
    expect(result.current.suppliers.add.isPending).toBe(true);

    let dropped: unknown;
    await act(async () => {
      dropped = await result.current.suppliers.remove.run(1);
    });
    expect(dropped).toMatchObject({ ok: false });
    expect(request).toHaveBeenCalledTimes(1);
    expect(result.current.begin()).toBe(false);

    await act(async () => {
      finish({ id: 7, ...supplier });
      await first;
    });
    expect(result.current.busy).toBe(false);
  });
});
