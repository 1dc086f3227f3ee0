import type { ReactNode } from "react";
import { act, renderHook } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { ACTION_FAILED, useFinanceActions } from "./useFinanceActions";

function setup() {
  const queryClient = new QueryClient();
  const invalidate = vi.spyOn(queryClient, "invalidateQueries");
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  );
  return { invalidate, ...renderHook(() => useFinanceActions(2), { wrapper }) };
}

describe("the finance action runner", () => {
  it("invalidates the business's finance lists only after a success", async () => {
    const { result, invalidate } = setup();
    await act(() => result.current.run(async () => undefined));
    expect(invalidate).toHaveBeenCalledWith({ queryKey: ["finance", 2] });
    invalidate.mockClear();
    await act(() => result.current.run(async () => Promise.reject(new Error("Refused."))));
    expect(invalidate).not.toHaveBeenCalled();
    expect(result.current.error).toBe("Refused.");
  });

  it.each([[{}], [new Error("")], ["text"]])(
    "falls back to the general message for a failure without one (%#)",
    async (failure) => {
      const { result } = setup();
      await act(() => result.current.run(async () => Promise.reject(failure)));
      expect(result.current.error).toBe(ACTION_FAILED);
    },
  );

  it("drops an action started while another runs, and clears the old error and notice when one starts", async () => {
    const { result } = setup();
    let finish: () => void = () => undefined;
    const second = vi.fn(async () => undefined);
    act(() => result.current.setNotice("Earlier."));
    let first: Promise<void> = Promise.resolve();
    act(() => {
      first = result.current.run(() => new Promise<void>((resolve) => (finish = resolve)));
    });
    expect(result.current.notice).toBe("");
    expect(result.current.busy).toBe(true);
    await act(() => result.current.run(second));
    expect(second).not.toHaveBeenCalled();
    await act(async () => {
      finish();
      await first;
    });
    expect(result.current.busy).toBe(false);
  });
});
