/**
 * A private stand-in service for module tests that talk to the real API: the
 * page's requests go to it instead of the configured service, signed in as
 * `email`. Call in beforeAll; `stop` in afterAll.
 */
// @ts-expect-error the stand-in is plain JavaScript without type declarations
import { createServiceServer } from "../../local-service/src/app.mjs";
import { getApiBaseUrl } from "@/lib/api";
import { useAuthStore } from "@/lib/tokenStore";

type Server = {
  listen(port: number, host: string, done: () => void): void;
  address(): { port: number };
  close(done: () => void): void;
  closeAllConnections(): void;
};

export async function startStandIn(email: string, password = "velmora-demo") {
  const realFetch = globalThis.fetch;
  const server: Server = createServiceServer({ controls: true });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  const base = new URL(getApiBaseUrl());
  vi.stubGlobal("fetch", (input: string, init?: RequestInit) => realFetch(String(input).replace(base.origin, origin), init));
  const login = await realFetch(`${origin}/api/v1/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email, password }),
  });
  useAuthStore.setState({ token: ((await login.json()) as { access_token: string }).access_token });
  return {
    origin,
    /** Fetch straight to the stand-in (test routes and controls). */
    fetch: realFetch,
    async stop() {
      vi.unstubAllGlobals();
      server.closeAllConnections();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}
