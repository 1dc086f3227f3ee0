import { base64ToBytes } from "./base64";
import { installFakeHttp, resetFakeHttpAroundEachTest } from "./fakeHttpFacility";
import { desktopFetch } from "./httpTransport";
import { sameBytes } from "./testing";

resetFakeHttpAroundEachTest();

const API = "http://127.0.0.1:8787/api/v1";

describe("desktopFetch", () => {
  it("sends method, URL, headers and body, and rebuilds a Response with the facility's answer", async () => {
    const fake = installFakeHttp(() => ({
      status: 201,
      statusText: "Created",
      headers: [
        ["content-type", "application/json"],
        ["x-request-id", "r1"],
      ],
      body: new TextEncoder().encode('{"id":7}'),
    }));
    const response = await desktopFetch(`${API}/projects`, {
      method: "post",
      headers: { Authorization: "Bearer t", "Content-Type": "application/json" },
      body: JSON.stringify({ name: "Deck" }),
    });

    const sent = fake.calls[0].args;
    expect(sent.method).toBe("POST");
    expect(sent.url).toBe(`${API}/projects`);
    expect(sent.headers).toEqual(
      expect.arrayContaining([
        ["authorization", "Bearer t"],
        ["content-type", "application/json"],
      ]),
    );
    expect(new TextDecoder().decode(base64ToBytes(sent.body as string))).toBe('{"name":"Deck"}');

    expect(response.ok).toBe(true);
    expect(response.status).toBe(201);
    expect(response.statusText).toBe("Created");
    expect(response.headers.get("x-request-id")).toBe("r1");
    expect(response.url).toBe(`${API}/projects`);
    expect(await response.json()).toEqual({ id: 7 });
    // The whole body was read, so the facility no longer holds the request.
    expect(fake.requests.size).toBe(0);
  });

  it("round-trips binary bodies byte for byte across several chunks", async () => {
    const payload = new Uint8Array(300_001);
    for (let i = 0; i < payload.length; i += 1) payload[i] = (i * 31 + 7) & 0xff;
    const fake = installFakeHttp(() => ({
      status: 200,
      headers: [["content-type", "application/zip"]],
      body: payload,
      chunk: 65_536,
    }));

    const response = await desktopFetch(`${API}/export`, { method: "POST", body: payload });
    const upload = base64ToBytes(fake.calls[0].args.body as string);
    expect(sameBytes(upload, payload)).toBe(true);

    const blob = await response.blob();
    expect(blob.type).toBe("application/zip");
    expect(sameBytes(new Uint8Array(await blob.arrayBuffer()), payload)).toBe(true);
    expect(fake.commands().filter((c) => c === "http.fetch_read_body").length).toBe(5);
  });

  it("resolves for error statuses and keeps their body readable", async () => {
    installFakeHttp(() => ({ status: 404, statusText: "Not Found", body: new TextEncoder().encode('{"detail":"Gone"}') }));
    const response = await desktopFetch(`${API}/missing`);
    expect(response.ok).toBe(false);
    expect(response.status).toBe(404);
    expect(await response.text()).toBe('{"detail":"Gone"}');
  });

  it("drops a status text that a Response cannot carry instead of failing", async () => {
    installFakeHttp(() => ({ status: 200, statusText: "Fine\u2028Really", body: new Uint8Array(0) }));
    const response = await desktopFetch(`${API}/odd`);
    expect(response.status).toBe(200);
    expect(response.statusText).toBe("");
  });

  it("gives a redirect answer to the caller instead of following it", async () => {
    installFakeHttp(() => ({ status: 302, headers: [["location", "https://elsewhere.example/"]] }));
    const response = await desktopFetch(`${API}/moved`);
    expect(response.status).toBe(302);
    expect(response.headers.get("location")).toBe("https://elsewhere.example/");
  });

  it("has no body for 204 and tells the facility to drop it", async () => {
    const fake = installFakeHttp(() => ({ status: 204 }));
    const response = await desktopFetch(`${API}/items/1`, { method: "DELETE" });
    expect(response.status).toBe(204);
    expect(response.body).toBeNull();
    await Promise.resolve();
    expect(fake.commands()).toContain("http.fetch_cancel_body");
  });

  it("rejects with a TypeError naming the refused URL", async () => {
    installFakeHttp(() => ({ status: 0, refuse: "URL not allowed by the HTTP scope: https://evil.example/api/v1/x" }));
    const failure = desktopFetch("https://evil.example/api/v1/x");
    await expect(failure).rejects.toBeInstanceOf(TypeError);
    await expect(failure).rejects.toThrow("https://evil.example/api/v1/x");
  });

  it("does not call the facility when the signal is already aborted", async () => {
    const fake = installFakeHttp(() => ({ status: 200 }));
    const controller = new AbortController();
    controller.abort();
    await expect(desktopFetch(`${API}/x`, { signal: controller.signal })).rejects.toMatchObject({ name: "AbortError" });
    expect(fake.calls).toHaveLength(0);
  });

  it("cancels a request in flight when the signal fires", async () => {
    const fake = installFakeHttp(() => ({ status: 200, hang: true }));
    const controller = new AbortController();
    const pending = desktopFetch(`${API}/slow`, { signal: controller.signal });
    await vi.waitFor(() => expect(fake.commands()).toContain("http.fetch_send"));
    controller.abort();
    await expect(pending).rejects.toMatchObject({ name: "AbortError" });
    expect(fake.commands()).toContain("http.fetch_cancel");
    expect(fake.requests.size).toBe(0);
  });

  it("errors the body and frees it when the signal fires while the body is read", async () => {
    const fake = installFakeHttp(() => ({ status: 200, body: new Uint8Array(10), chunk: 2 }));
    const controller = new AbortController();
    const response = await desktopFetch(`${API}/big`, { signal: controller.signal });
    controller.abort();
    await expect(response.arrayBuffer()).rejects.toMatchObject({ name: "AbortError" });
    expect(fake.commands()).toContain("http.fetch_cancel_body");
    expect(fake.requests.size).toBe(0);
  });

  it("passes a timeout through and sends no body for a GET", async () => {
    const fake = installFakeHttp(() => ({ status: 200, body: new Uint8Array(0) }));
    const response = await desktopFetch(`${API}/x`, { timeoutMs: 1500 });
    expect(await response.text()).toBe("");
    expect(fake.calls[0].args).toMatchObject({ method: "GET", body: null, timeoutMs: 1500 });
  });
});
