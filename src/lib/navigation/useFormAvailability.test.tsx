import type { ReactNode } from "react";
import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useAuthStore } from "@/lib/tokenStore";
import { json } from "@/test/fakeApi";
import { useFormAvailability } from "./useFormAvailability";

const MEMBER = { role: "member", is_owner: false, permissions: ["forms"], email: "crew@example.test" };

describe("useFormAvailability", () => {
  let answers: Array<() => Response>;
  beforeEach(() => {
    useAuthStore.setState({ token: "token-forms" });
    answers = [];
    vi.stubGlobal(
      "fetch",
      vi.fn(async () => (answers.shift() ?? (() => json(503, { detail: "Service unavailable" })))()),
    );
  });
  afterEach(() => vi.unstubAllGlobals());

  function render() {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const wrapper = ({ children }: { children: ReactNode }) => (
      <QueryClientProvider client={client}>{children}</QueryClientProvider>
    );
    return { client, ...renderHook(() => useFormAvailability(MEMBER), { wrapper }) };
  }

  it("keeps the assignments last read through a failed refresh, and fails only without any", async () => {
    answers.push(() => json(200, { assignments: [{ project_id: 7 }] }));
    const { client, result } = render();
    await waitFor(() => expect(result.current.assignments).toEqual([{ project_id: 7 }]));

    await act(() => client.refetchQueries());
    await waitFor(() => expect(client.getQueryState(["form-availability", MEMBER.email])?.status).toBe("error"));
    expect(result.current).toMatchObject({ error: false, loading: false, assignments: [{ project_id: 7 }] });
  });

  it("fails when no assignments could ever be read", async () => {
    const { result } = render();
    await waitFor(() => expect(result.current.error).toBe(true));
    expect(result.current.assignments).toEqual([]);
  });
});
