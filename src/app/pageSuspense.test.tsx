import { render, screen } from "@testing-library/react";
import { lazyPage, withPageSuspense } from "./pageSuspense";

describe("lazyPage", () => {
  it("asks for the module once when a route loads it ahead and the page then draws", async () => {
    const load = vi.fn(() => Promise.resolve({ Hello: ({ name }: { name: string }) => <h1>Hello {name}</h1> }));
    const Page = lazyPage(load, "Hello");
    await Page.preload();
    await Page.preload();
    render(withPageSuspense(<Page name="Ann" />));
    expect(await screen.findByRole("heading", { name: "Hello Ann" })).toBeInTheDocument();
    expect(load).toHaveBeenCalledTimes(1);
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
