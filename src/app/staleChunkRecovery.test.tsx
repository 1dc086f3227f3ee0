import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { RouterProvider, createMemoryRouter } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  STALE_CHUNK_RELOAD_KEY,
  StaleChunkRecoveryScreen,
  attemptStaleChunkReload,
  isStaleChunkError,
} from "./staleChunkRecovery";

function named(name: string, message: string) {
  const error = new Error(message);
  error.name = name;
  return error;
}

describe("isStaleChunkError", () => {
  it.each([
    [named("ChunkLoadError", "anything at all"), true],
    [new TypeError("Failed to fetch dynamically imported module: /app-assets/Leads-1.js"), true],
    [new TypeError("Importing a module script failed."), true],
    [new Error("Loading chunk 42 failed"), true],
    [new Error("Loading CSS chunk styles-9 failed"), true],
    [new Error("Unable to preload CSS for /app-assets/Leads.css"), true],
    [new Error("Cannot read properties of undefined (reading 'map')"), false],
    [new Error("Loading chunk failed"), false],
    ["Failed to fetch dynamically imported module", false],
    [null, false],
  ])("%s → %s", (error, expected) => {
    expect(isStaleChunkError(error)).toBe(expected);
  });
});

describe("stale-chunk recovery", () => {
  beforeEach(() => sessionStorage.clear());
  afterEach(() => vi.restoreAllMocks());

  it("reloads by itself at most once per tab", () => {
    const reload = vi.fn();
    expect(attemptStaleChunkReload(reload)).toBe(true);
    expect(attemptStaleChunkReload(reload)).toBe(false);
    expect(reload).toHaveBeenCalledTimes(1);
    expect(sessionStorage.getItem(STALE_CHUNK_RELOAD_KEY)).toBe("1");
  });

  it("does not reload when session storage refuses the flag", () => {
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("denied");
    });
    const reload = vi.fn();
    expect(attemptStaleChunkReload(reload)).toBe(false);
    expect(reload).not.toHaveBeenCalled();
  });

  function renderFailingRoute(error: Error, reload: () => void) {
    const router = createMemoryRouter([
      {
        path: "/",
        loader: () => {
          throw error;
        },
        element: <p>never</p>,
        errorElement: <StaleChunkRecoveryScreen reload={reload} />,
      },
    ]);
    return render(<RouterProvider router={router} />);
  }

  it("reloads at once in a fresh tab, and after that waits for the button", async () => {
    const reload = vi.fn();
    const first = renderFailingRoute(new TypeError("Failed to fetch dynamically imported module: /x.js"), reload);
    expect(await screen.findByRole("heading", { name: "Let’s reconnect your workspace." })).toBeInTheDocument();
    // The reload is started by an effect, which may run just after the first paint.
    await waitFor(() => expect(reload).toHaveBeenCalledTimes(1));
    expect(screen.getByRole("button")).toHaveTextContent("Reloading VELMORA…");
    first.unmount();

    renderFailingRoute(new TypeError("Failed to fetch dynamically imported module: /x.js"), reload);
    const button = await screen.findByRole("button", { name: "Reload VELMORA" });
    expect(reload).toHaveBeenCalledTimes(1);
    await userEvent.click(button);
    expect(reload).toHaveBeenCalledTimes(2);
  });

  it("passes any other error on", async () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const reload = vi.fn();
    const router = createMemoryRouter([
      {
        path: "/",
        errorElement: <p>outer handler</p>,
        children: [
          {
            index: true,
            loader: () => {
              throw new Error("render bug");
            },
            element: <p>never</p>,
            errorElement: <StaleChunkRecoveryScreen reload={reload} />,
          },
        ],
      },
    ]);
    render(<RouterProvider router={router} />);
    expect(await screen.findByText("outer handler")).toBeInTheDocument();
    expect(screen.queryByText("Let’s reconnect your workspace.")).not.toBeInTheDocument();
    expect(reload).not.toHaveBeenCalled();
  });
});
