import { act, renderHook, waitFor } from "@testing-library/react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const apiRequest = vi.hoisted(() => vi.fn());
vi.mock("../api", () => ({ apiRequest }));

import { useAuthStore } from "../tokenStore";
import { applyTheme, readStoredAppearance, storeAppearance, useAppearance } from "./appearance";

beforeEach(() => {
  apiRequest.mockReset();
  localStorage.clear();
  useAuthStore.setState({ token: "t" });
  document.head.innerHTML = '<meta name="theme-color" content="" />';
});
afterEach(() => vi.restoreAllMocks());

describe("appearance helpers", () => {
  it.each([
    ["light", "light", "#f7f4ef"],
    ["dark", "dark", "#12171c"],
    ["sepia", "dark", "#12171c"],
    [undefined, "dark", "#12171c"],
  ])("applyTheme(%s) shows %s", (value, theme, color) => {
    applyTheme(value);
    expect(document.documentElement.getAttribute("data-theme")).toBe(theme);
    expect(document.documentElement.style.colorScheme).toBe(theme);
    expect(document.querySelector('meta[name="theme-color"]')?.getAttribute("content")).toBe(color);
  });

  it("keeps each user's appearance under their trimmed, lower-cased e-mail", () => {
    storeAppearance(" Ada@Example.com ", "light");
    expect(localStorage.getItem("velmora-appearance-v1:ada%40example.com")).toBe("light");
    expect(readStoredAppearance("ada@example.com")).toBe("light");
    expect(readStoredAppearance("other@example.com")).toBe("dark");
    expect(readStoredAppearance(null)).toBe("dark");
  });
});

describe("useAppearance", () => {
  function setup(email: string) {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
    const wrapper = ({ children }: { children: ReactNode }) => (
      <QueryClientProvider client={client}>{children}</QueryClientProvider>
    );
    return renderHook(() => useAppearance(email), { wrapper });
  }

  it("switches at once on save and keeps the service's answer", async () => {
    let answerPut!: (value: unknown) => void;
    apiRequest.mockImplementation((_path: string, options?: { method?: string }) =>
      options?.method === "PUT" ? new Promise((resolve) => (answerPut = resolve)) : Promise.resolve({ appearance: "dark" }),
    );
    const { result } = setup("ada@example.com");
    await waitFor(() => expect(apiRequest).toHaveBeenCalledWith("/settings/appearance", expect.anything()));
    let saving!: Promise<unknown>;
    act(() => {
      saving = result.current.save("light");
    });
    await waitFor(() => expect(result.current.appearance).toBe("light"));
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
    await act(async () => {
      answerPut({ appearance: "light" });
      await saving;
    });
    expect(readStoredAppearance("ada@example.com")).toBe("light");
  });

  it("puts the earlier appearance back when the save fails", async () => {
    localStorage.setItem("velmora-appearance-v1:ada%40example.com", "light");
    apiRequest.mockImplementation((_path: string, options?: { method?: string }) =>
      options?.method === "PUT" ? Promise.reject(new Error("offline")) : new Promise(() => undefined),
    );
    const { result } = setup("ada@example.com");
    expect(result.current.appearance).toBe("light");
    await act(async () => {
      await expect(result.current.save("dark")).rejects.toThrow("offline");
    });
    expect(result.current.appearance).toBe("light");
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
  });

  // The fake service applies a PUT when it answers it, newest request first, as a network
  // that reorders overlapping requests would; a failing choice is refused.
  it.each([
    [["light", "dark"], [], "dark"],
    [["light", "dark", "light"], [], "light"],
    [["dark", "light", "dark", "light"], [], "light"],
    [["light", "dark"], ["light"], "dark"],
  ])("after the choices %j (refused: %j) the page and the service both hold %s", async (choices, refused, expected) => {
    let stored = "dark";
    const pending: Array<() => void> = [];
    apiRequest.mockImplementation((_path: string, options?: { method?: string; body?: string }) => {
      if (options?.method !== "PUT") return Promise.resolve({ appearance: stored });
      const { appearance } = JSON.parse(options.body ?? "{}") as { appearance: string };
      return new Promise((resolve, reject) =>
        pending.push(() => {
          if (refused.includes(appearance)) return reject(new Error("refused"));
          stored = appearance;
          resolve({ appearance });
        }),
      );
    });
    const { result } = setup("ada@example.com");
    await waitFor(() => expect(apiRequest).toHaveBeenCalledTimes(1));
    const saves: Array<Promise<unknown>> = [];
    act(() => {
      for (const choice of choices) saves.push(result.current.save(choice as "light" | "dark").catch(() => undefined));
    });
    await act(async () => {
      let settled = false;
      void Promise.all(saves).then(() => (settled = true));
      for (let round = 0; round < 100 && !settled; round++) {
        pending.pop()?.();
        await new Promise((resolve) => setTimeout(resolve, 0));
      }
    });
    expect(stored).toBe(expected);
    expect(result.current.appearance).toBe(expected);
    expect(document.documentElement.getAttribute("data-theme")).toBe(expected);
  });
});
