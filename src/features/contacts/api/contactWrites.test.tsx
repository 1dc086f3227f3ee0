import type { ReactNode } from "react";
import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json } from "@/test/fakeApi";
import { useResourceWrite } from "@/records/resourceWrite";
import type { Contact } from "./contactsApi";
import { contactsKeys, contactsListOptions } from "./contactsQueries";
import { contactWrites } from "./contactWrites";
import { makeContact } from "../testContacts";

const contact = (id: number, name: string) => makeContact(id, name);

const everyone = [contact(1, "Ann Lee"), contact(2, "Bo Park"), contact(3, "Cy Diaz")];
const searched = [contact(2, "Bo Park")];

function setUp(answer: () => Promise<Response>) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
  client.setQueryData(contactsKeys.list("", "all", false), everyone);
  client.setQueryData(contactsKeys.list("bo", "all", false), searched);
  const deletes: string[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (url: string, init: RequestInit) => {
      deletes.push(`${init.method} ${new URL(url).pathname}`);
      return answer();
    }),
  );
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  );
  const { result } = renderHook(() => useResourceWrite(contactWrites.remove), { wrapper });
  const cached = () => [
    client.getQueryData<Contact[]>(contactsKeys.list("", "all", false)),
    client.getQueryData<Contact[]>(contactsKeys.list("bo", "all", false)),
  ];
  return { client, result, deletes, cached };
}

afterEach(() => vi.unstubAllGlobals());

describe("deleting a contact", () => {
  it("takes the contact out of every cached list before the service answers, then refreshes the lists", async () => {
    let finish: (response: Response) => void = () => undefined;
    const { client, result, deletes, cached } = setUp(() => new Promise((resolve) => (finish = resolve)));
    const invalidate = vi.spyOn(client, "invalidateQueries");

    act(() => void result.current.run(2));
    await waitFor(() => expect(cached()).toEqual([[everyone[0], everyone[2]], []]));
    expect(deletes).toEqual(["DELETE /api/v1/contacts/2"]);
    expect(invalidate).not.toHaveBeenCalled();

    await act(async () => finish(new Response(null, { status: 204 })));
    await waitFor(() => expect(result.current.isPending).toBe(false));
    expect(invalidate).toHaveBeenCalledWith({ queryKey: ["contacts"] });
  });

  it("puts every list back as it was when the service refuses, and keeps the refusal", async () => {
    const { result, cached } = setUp(async () => json(409, { detail: "Contact is linked to an open invoice." }));
    act(() => void result.current.run(2));
    await waitFor(() => expect(result.current.error).toBe("Contact is linked to an open invoice."));
    expect(cached()).toEqual([everyone, searched]);
  });

  it("cancels a list request under way, so its late answer cannot bring the contact back", async () => {
    let lateAnswer: (response: Response) => void = () => undefined;
    let aborted = false;
    const { client, result, cached } = setUp(async () => new Response(null, { status: 204 }));
    const invalidate = vi.spyOn(client, "invalidateQueries").mockResolvedValue(undefined);
    vi.stubGlobal(
      "fetch",
      vi.fn((_url: string, init: RequestInit) => {
        if (init.method === "DELETE") return Promise.resolve(new Response(null, { status: 204 }));
        init.signal?.addEventListener("abort", () => (aborted = true));
        return new Promise<Response>((resolve) => (lateAnswer = resolve));
      }),
    );
    void client.fetchQuery({ ...contactsListOptions("", "all", false), staleTime: 0 }).catch(() => undefined);
    await waitFor(() => expect(client.isFetching()).toBe(1));

    act(() => void result.current.run(1));
    await waitFor(() => expect(result.current.isPending).toBe(false));
    expect(aborted).toBe(true);
    await act(async () => lateAnswer(json(200, everyone)));
    expect(cached()[0]).toEqual([everyone[1], everyone[2]]);
    expect(invalidate).toHaveBeenCalledWith({ queryKey: ["contacts"] });
  });
});
