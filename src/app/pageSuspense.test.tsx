import { useState } from "react";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { lazyPage, withPageSuspense } from "./pageSuspense";

describe("lazyPage", () => {
  it("asks for the module once when a route loads it ahead, and the page draws in its first render", async () => {
    const load = vi.fn(() => Promise.resolve({ Hello: ({ name }: { name: string }) => <h1>Hello {name}</h1> }));
    const Page = lazyPage(load, "Hello");
    await Page.preload();
    await Page.preload();
    render(withPageSuspense(<Page name="Ann" />));
    // No loading screen in between: React would hold the page back behind it.
    expect(screen.getByRole("heading", { name: "Hello Ann" })).toBeInTheDocument();
    expect(screen.queryByText("Loading VELMORA…")).not.toBeInTheDocument();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it("keeps what a page mounted while its module loaded holds once the module has arrived", async () => {
    function Counter({ label }: { label: string }) {
      const [count, setCount] = useState(0);
      return <button onClick={() => setCount(count + 1)}>{`${label} ${count}`}</button>;
    }
    let arrive: (module: { Counter: typeof Counter }) => void = () => undefined;
    const Page = lazyPage(() => new Promise<{ Counter: typeof Counter }>((resolve) => (arrive = resolve)), "Counter");
    const { rerender } = render(withPageSuspense(<Page label="Taps" />));
    expect(screen.getByText("Loading VELMORA…")).toBeInTheDocument();
    await act(async () => arrive({ Counter }));
    fireEvent.click(await screen.findByRole("button", { name: "Taps 0" }));
    rerender(withPageSuspense(<Page label="Taps" />));
    expect(screen.getByRole("button", { name: "Taps 1" })).toBeInTheDocument();
  });

  it("asks again after a load that failed, so a later visit can still open the page", async () => {
    const load = vi
      .fn<() => Promise<{ Hello: () => React.ReactNode }>>()
      .mockRejectedValueOnce(new Error("Failed to fetch dynamically imported module"))
      .mockResolvedValue({ Hello: () => <h1>Back</h1> });
    const Page = lazyPage(load, "Hello");
    await expect(Page.preload()).rejects.toThrow("Failed to fetch dynamically imported module");
    render(withPageSuspense(<Page />));
    expect(await screen.findByRole("heading", { name: "Back" })).toBeInTheDocument();
    expect(load).toHaveBeenCalledTimes(2);
  });
});
