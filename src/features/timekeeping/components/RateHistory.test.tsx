import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it } from "vitest";
import { RateHistory } from "./RateHistory";

const lines = Array.from({ length: 250 }, (_, index) => ({
  id: index + 1,
  line: `Worker ${index + 1} · $22 / Hour · From 2026-01-01`,
}));

describe("RateHistory", () => {
  it("draws no line while collapsed, then the rates a page at a time", async () => {
    const user = userEvent.setup();
    const { container } = render(<RateHistory lines={lines} />);
    expect(container.querySelectorAll("li")).toHaveLength(0);

    await user.click(screen.getByText("Rate History"));
    const list = await screen.findByRole("list");
    expect(within(list).getAllByRole("listitem")).toHaveLength(100);
    expect(within(list).getAllByRole("listitem")[0]).toHaveTextContent("Worker 1 · $22 / Hour · From 2026-01-01");

    await user.click(screen.getByRole("button", { name: "Show more (100 of 250)" }));
    await user.click(screen.getByRole("button", { name: "Show more (200 of 250)" }));
    expect(within(list).getAllByRole("listitem")).toHaveLength(250);
    expect(screen.queryByRole("button", { name: /^Show more/ })).toBeNull();

    await user.click(screen.getByText("Rate History"));
    expect(container.querySelectorAll("li")).toHaveLength(0);
  });
});
