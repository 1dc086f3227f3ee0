import {
  API_RETRY_DELAY_MS,
  ApiError,
  CONNECTION_FAILED_MESSAGE,
  LEGAL_ACCEPTANCE_REQUIRED_EVENT,
  apiRequest,
  getApiBaseUrl,
  isLegalAcceptanceRequiredError,
} from "./api";
import { answer, rejectionOf, stubbedFetch } from "@/test/fakeApi";
import { useAuthStore } from "./tokenStore";

const fetchMock = stubbedFetch();

function sentHeaders(call = 0): Record<string, string> {
  return fetchMock.mock.calls[call][1].headers as Record<string, string>;
}

describe("apiRequest: sending", () => {
  it("joins base and path, sends JSON with the bearer token and parses the answer", async () => {
    useAuthStore.setState({ token: "tok-1" });
    fetchMock.mockResolvedValue(answer(200, '{"ok":true}'));
    await expect(apiRequest("/businesses?offset=100", { method: "post", body: "{}" })).resolves.toEqual({ ok: true });
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe(`${getApiBaseUrl()}/businesses?offset=100`);
    expect(init.method).toBe("post");
    expect(init.body).toBe("{}");
    expect(sentHeaders()).toEqual({ "Content-Type": "application/json", Authorization: "Bearer tok-1" });
  });

  it.each([
    ["public request with a token", "tok", { authenticated: false }],
    ["empty token", "", {}],
    ["no token", null, {}],
  ])("sends no Authorization header: %s", async (_name, token, options) => {
    useAuthStore.setState({ token });
    fetchMock.mockResolvedValue(answer(200, "{}"));
    await apiRequest("/auth/login", { method: "POST", ...options });
    expect(Object.keys(sentHeaders()).map((name) => name.toLowerCase())).not.toContain("authorization");
  });

  it("lets the caller's headers replace the defaults, whatever their case", async () => {
    useAuthStore.setState({ token: "tok" });
    fetchMock.mockResolvedValue(answer(200, "{}"));
    await apiRequest("/upload", { headers: { "content-type": "text/plain", "X-Velmora-Account-Link": "1" } });
    expect(sentHeaders()).toEqual({ "content-type": "text/plain", Authorization: "Bearer tok", "X-Velmora-Account-Link": "1" });
  });
});

describe("apiRequest: connection failures", () => {
  it("retries a GET once after 250 ms and resolves when the second attempt answers", async () => {
    vi.useFakeTimers();
    fetchMock.mockRejectedValueOnce(new TypeError("Failed to fetch")).mockResolvedValueOnce(answer(200, "[1]"));
    const result = apiRequest("/businesses");
    await vi.advanceTimersByTimeAsync(API_RETRY_DELAY_MS - 1);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    await expect(result).resolves.toEqual([1]);
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });

  it.each(["GET", "head"])("gives up after two attempts of %s with status 0", async (method) => {
    vi.useFakeTimers();
    fetchMock.mockRejectedValue(new TypeError("Failed to fetch"));
    const result = rejectionOf(apiRequest("/auth/me", { method }));
    await vi.runAllTimersAsync();
    const error = await result;
    expect(fetchMock).toHaveBeenCalledTimes(2);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({
      message: CONNECTION_FAILED_MESSAGE,
      status: 0,
      detail: "TypeError: Failed to fetch",
      body: undefined,
    });
    expect(error.name).toBe("Error");
  });

  it.each(["POST", "PATCH", "PUT", "DELETE"])("never retries %s", async (method) => {
    fetchMock.mockRejectedValue("socket closed");
    const error = await rejectionOf(apiRequest("/businesses", { method }));
    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(error).toMatchObject({ status: 0, detail: "socket closed" });
  });

  it("does not retry an error status", async () => {
    fetchMock.mockResolvedValue(answer(503, ""));
    await rejectionOf(apiRequest("/auth/me"));
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });
});

describe("apiRequest: time limit", () => {
  /** A service that never answers; the browser's fetch rejects when its signal fires, unless told to hang on. */
  const hang =
    (honourAbort = true) =>
    (_url: string, init: RequestInit) =>
      new Promise<Response>((_resolve, reject) => {
        if (honourAbort) init.signal?.addEventListener("abort", () => reject(init.signal!.reason));
      });
  /** A body that begins and then stops coming. */
  const stalledBody = () => new ReadableStream<Uint8Array>({ start: (controller) => controller.enqueue(new Uint8Array([91])) });

  it.each([
    ["a read", "GET", true],
    ["a save", "POST", true],
    ["a save whose transport ignores the abort", "PUT", false],
  ])(
    "ends %s the service never answers after 15 s, as a lost connection, without a retry",
    async (_name, method, honourAbort) => {
      vi.useFakeTimers();
      fetchMock.mockImplementation(hang(honourAbort));
      let settled = false;
      const result = rejectionOf(apiRequest("/estimates/7", { method, body: method === "GET" ? undefined : "{}" })).finally(
        () => {
          settled = true;
        },
      );
      await vi.advanceTimersByTimeAsync(14_999);
      expect(settled).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
      expect(await result).toMatchObject({
        message: CONNECTION_FAILED_MESSAGE,
        status: 0,
        detail: "TimeoutError: No answer within 15 seconds.",
      });
      expect(fetchMock).toHaveBeenCalledTimes(1);
      expect(fetchMock.mock.calls[0][1].signal?.aborted).toBe(true);
    },
  );

  it("counts a read's retry within the same 15 s", async () => {
    vi.useFakeTimers();
    fetchMock.mockRejectedValueOnce(new TypeError("Failed to fetch")).mockImplementation(hang());
    const result = rejectionOf(apiRequest("/auth/me"));
    await vi.advanceTimersByTimeAsync(15_000);
    expect(await result).toMatchObject({ status: 0, detail: "TimeoutError: No answer within 15 seconds." });
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });

  it("ends a JSON answer whose body stalls after its head", async () => {
    vi.useFakeTimers();
    fetchMock.mockResolvedValue(new Response(stalledBody(), { status: 200 }));
    const result = rejectionOf(apiRequest("/projects"));
    await vi.advanceTimersByTimeAsync(15_000);
    expect(await result).toMatchObject({ status: 0, message: CONNECTION_FAILED_MESSAGE });
  });

  it("gives a download 60 s to begin, and its body as long as it takes", async () => {
    vi.useFakeTimers();
    fetchMock.mockImplementationOnce(hang());
    const unanswered = rejectionOf(apiRequest("/documents/3/download", { responseType: "blob" }));
    await vi.advanceTimersByTimeAsync(59_999);
    expect(fetchMock.mock.calls[0][1].signal?.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await unanswered).toMatchObject({ status: 0, detail: "TimeoutError: No answer within 60 seconds." });

    let finish = () => undefined as void;
    const slowBody = new ReadableStream<Uint8Array>({
      start(controller) {
        controller.enqueue(new Uint8Array([80, 75]));
        finish = () => controller.close();
      },
    });
    fetchMock.mockResolvedValueOnce(new Response(slowBody, { status: 200 }));
    const download = apiRequest("/documents/3/download", { responseType: "blob" });
    await vi.advanceTimersByTimeAsync(300_000);
    finish();
    expect(await (await download)?.text()).toBe("PK");
  });

  it("leaves a caller's own abort to the caller: at once, not tried again", async () => {
    fetchMock.mockImplementation(hang());
    const controller = new AbortController();
    const result = rejectionOf(apiRequest("/auth/me", { signal: controller.signal }));
    controller.abort(new DOMException("Left the page.", "AbortError"));
    expect(await result).toMatchObject({ status: 0, detail: "AbortError: Left the page." });
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });
});

describe("apiRequest: error answers", () => {
  it.each([
    [
      "500 with an empty body",
      answer(500, ""),
      { message: "The request could not be completed.", status: 500, detail: null, body: null },
    ],
    [
      "404 with a text detail",
      answer(404, '{"detail":"Project not found."}'),
      { message: "Project not found.", detail: "Project not found.", body: { detail: "Project not found." } },
    ],
    ["400 with plain text", answer(400, "Bad things"), { message: "Bad things", detail: "Bad things", body: "Bad things" }],
    [
      "422 with an empty list",
      answer(422, '{"detail":[]}'),
      { message: "Please check the highlighted values and try again.", detail: [] },
    ],
    ["409 with a null detail", answer(409, '{"detail":null}'), { message: "The request could not be completed.", detail: null }],
    [
      "403 with a body that has no detail",
      answer(403, '{"message":"No access."}'),
      { message: "No access.", detail: { message: "No access." } },
    ],
  ])("%s", async (_name, response, expected) => {
    fetchMock.mockResolvedValue(response);
    expect(await rejectionOf(apiRequest("/x"))).toMatchObject(expected);
  });

  it("falls back to the status text when the body cannot be read", async () => {
    const broken = answer(502, null, { statusText: "Bad Gateway" });
    vi.spyOn(broken, "text").mockRejectedValue(new Error("stream broke"));
    fetchMock.mockResolvedValue(broken);
    const error = await rejectionOf(apiRequest("/x"));
    expect(fetchMock).toHaveBeenCalled();
    expect(error.message).toBe("Bad Gateway");
    expect(error.detail).toBeUndefined();
  });

  it("dispatches the legal-acceptance event before rejecting, only for its code", async () => {
    const seen: unknown[] = [];
    const listener = (event: Event) => seen.push((event as CustomEvent).detail);
    window.addEventListener(LEGAL_ACCEPTANCE_REQUIRED_EVENT, listener);
    try {
      const detail = { code: "legal_acceptance_required", required_versions: { terms: "t2", privacy: "p2", eula: "e2" } };
      fetchMock.mockResolvedValueOnce(answer(428, JSON.stringify({ detail })));
      const error = await rejectionOf(apiRequest("/projects"));
      expect(error.status).toBe(428);
      expect(error.message).toBe("The action could not be completed. Please check your information and try again.");
      expect(seen).toEqual([detail]);

      fetchMock.mockResolvedValueOnce(answer(428, JSON.stringify({ detail: { code: "other" } })));
      await rejectionOf(apiRequest("/projects"));
      expect(seen).toHaveLength(1);
    } finally {
      window.removeEventListener(LEGAL_ACCEPTANCE_REQUIRED_EVENT, listener);
    }
  });
});

describe("apiRequest: a token renewed while the request travelled", () => {
  const refused = () => answer(401, JSON.stringify({ detail: "Not authenticated" }), { status: 401 });

  it.each([
    ["renewed before the refusal arrived", "GET", false],
    ["renewed while the refusal arrived (renewal under way)", "POST", true],
  ])("sends a request refused with the old token once more with the new one: %s", async (_case, method, pending) => {
    useAuthStore.setState({ token: "old" });
    let finishRenewal = () => undefined as void;
    fetchMock.mockImplementationOnce(async () => {
      if (pending) {
        useAuthStore.getState().trackRenewal(new Promise<void>((resolve) => (finishRenewal = resolve)));
        setTimeout(() => {
          useAuthStore.setState({ token: "new" });
          finishRenewal();
        }, 20);
      } else useAuthStore.setState({ token: "new" });
      return refused();
    });
    fetchMock.mockResolvedValueOnce(answer(200, JSON.stringify({ ok: true })));
    await expect(apiRequest("/chat/notifications/open/x", { method, body: "{}" })).resolves.toEqual({ ok: true });
    expect([sentHeaders(0).Authorization, sentHeaders(1).Authorization]).toEqual(["Bearer old", "Bearer new"]);
  });

  it("passes a refusal on when the token did not change, sending nothing more", async () => {
    useAuthStore.setState({ token: "same" });
    fetchMock.mockResolvedValue(refused());
    expect((await rejectionOf(apiRequest("/auth/me"))).status).toBe(401);
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });

  it("passes a second refusal on: one more attempt only", async () => {
    useAuthStore.setState({ token: "old" });
    fetchMock.mockImplementation(async () => {
      useAuthStore.setState({ token: `${useAuthStore.getState().token}+` });
      return refused();
    });
    expect((await rejectionOf(apiRequest("/auth/me"))).status).toBe(401);
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });
});

describe("apiRequest: success answers", () => {
  it("resolves a 204 with nothing, even when a Blob was asked for", async () => {
    fetchMock.mockResolvedValue(answer(204, null));
    await expect(apiRequest("/x", { method: "DELETE", responseType: "blob" })).resolves.toBeUndefined();
  });

  it("returns the answer's Blob in blob mode", async () => {
    fetchMock.mockResolvedValue(answer(200, "PK", { headers: { "Content-Type": "application/zip" } }));
    const blob = await apiRequest("/export", { responseType: "blob" });
    expect(blob?.type).toBe("application/zip");
    expect(await blob?.text()).toBe("PK");
  });

  it("hands over the answer itself, unread, in response mode; a refusal still fails", async () => {
    const success = answer(200, "PK", { headers: { "Content-Type": "application/zip" } });
    fetchMock.mockResolvedValueOnce(success);
    const response = await apiRequest("/export", { method: "POST", responseType: "response" });
    expect(response).toBe(success);
    expect(response.bodyUsed).toBe(false);
    fetchMock.mockResolvedValueOnce(answer(403, JSON.stringify({ detail: "Owners only." })));
    expect((await rejectionOf(apiRequest("/export", { method: "POST", responseType: "response" }))).message).toBe("Owners only.");
  });

  it("reads a JSON answer's UTF-8 text as the platform would, a leading byte-order mark left out", async () => {
    const text = JSON.stringify([{ customer_name: "Zoë Ångström — 北 · 🛠" }]);
    fetchMock.mockResolvedValueOnce(answer(200, `\uFEFF${text}`));
    await expect(apiRequest("/leads")).resolves.toEqual([{ customer_name: "Zoë Ångström — 北 · 🛠" }]);
  });

  it("rejects a success body that is not JSON with the parser's error", async () => {
    fetchMock.mockResolvedValue(answer(200, ""));
    const error = await rejectionOf(apiRequest("/x"));
    expect(error).toBeInstanceOf(SyntaxError);
  });
});

describe("isLegalAcceptanceRequiredError", () => {
  it.each([
    [{ status: 428, detail: { code: "legal_acceptance_required" } }, true],
    [new ApiError("m", 428, { code: "legal_acceptance_required" }), true],
    [{ status: 428, detail: "legal_acceptance_required" }, false],
    [{ status: 400, detail: { code: "legal_acceptance_required" } }, false],
    [{ status: 428, detail: null }, false],
    [null, false],
    ["428", false],
  ])("%j -> %s", (value, expected) => {
    expect(isLegalAcceptanceRequiredError(value)).toBe(expected);
  });
});
