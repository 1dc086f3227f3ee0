// apiRequest when the page runs inside the desktop shell: every request goes
// through the shell's HTTP facility.
import { CONNECTION_FAILED_MESSAGE, apiRequest } from "./api";
import { answer, rejectionOf, stubbedFetch } from "@/test/fakeApi";
import { useAuthStore } from "./tokenStore";

const fetchMock = stubbedFetch();

describe("apiRequest inside the desktop shell", () => {
  const desktopFetch = vi.hoisted(() => vi.fn<(url: string, init: RequestInit) => Promise<Response>>());
  vi.mock("./desktop/httpTransport", () => ({ desktopFetch }));

  beforeEach(() => {
    desktopFetch.mockReset();
    window.__VELMORA_IPC__ = { invoke: vi.fn(), listen: vi.fn(), metadata: { currentWindow: { label: "main" } } };
  });
  afterEach(() => {
    delete window.__VELMORA_IPC__;
  });

  it("goes through the shell's HTTP facility, not the browser's fetch", async () => {
    useAuthStore.setState({ token: "tok" });
    desktopFetch.mockResolvedValue(answer(200, '{"id":1}'));
    await expect(apiRequest("/auth/me")).resolves.toEqual({ id: 1 });
    expect(fetchMock).not.toHaveBeenCalled();
    expect(desktopFetch.mock.calls[0][1].headers).toMatchObject({ Authorization: "Bearer tok" });
  });

  it("builds a Blob of the raw bytes with the answer's content type", async () => {
    desktopFetch.mockResolvedValue(
      answer(200, new Uint8Array([80, 75, 3, 4]) as unknown as string, { headers: { "Content-Type": "application/zip" } }),
    );
    const blob = await apiRequest("/export", { responseType: "blob" });
    expect(blob?.type).toBe("application/zip");
    expect([...new Uint8Array(await blob!.arrayBuffer())]).toEqual([80, 75, 3, 4]);
  });

  it("stops a download's clock when the facility has the answer's head, though the whole body comes later", async () => {
    vi.useFakeTimers();
    desktopFetch.mockImplementation(
      (_url, init: RequestInit & { onHead?: () => void }) =>
        new Promise((resolve) => {
          setTimeout(() => init.onHead?.(), 1_000);
          setTimeout(() => resolve(answer(200, "PK", { headers: { "Content-Type": "application/zip" } })), 90_000);
        }),
    );
    const download = apiRequest("/settings/data-export", { method: "POST", responseType: "blob" });
    await vi.advanceTimersByTimeAsync(90_000);
    expect((await download)?.type).toBe("application/zip");
  });

  it("treats a facility refusal like a lost connection and retries a read once", async () => {
    vi.useFakeTimers();
    desktopFetch.mockRejectedValue("URL not allowed by the HTTP scope: https://elsewhere.example/x");
    const result = rejectionOf(apiRequest("/auth/me"));
    await vi.runAllTimersAsync();
    expect(await result).toMatchObject({ status: 0, message: CONNECTION_FAILED_MESSAGE });
    expect(desktopFetch).toHaveBeenCalledTimes(2);
  });
});
