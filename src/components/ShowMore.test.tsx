import { render, screen } from "@testing-library/react";
import { ShowMore } from "./ShowMore";

describe("ShowMore", () => {
  it.each([
    // [props, the button's name or null when none is drawn, disabled]
    [{ shown: 100, total: 250 }, "Show more (100 of 250)", false],
    [{ shown: 250, total: 250 }, null, false],
    [{}, "Show more", false],
    [{ busy: true }, "Show more", true],
    [{ shown: 200, total: 250, busy: true }, "Show more (200 of 250)", true],
  ])("with %o reads %s (disabled: %s)", (props, name, disabled) => {
    const onMore = vi.fn();
    render(<ShowMore {...props} onMore={onMore} />);
    if (name === null) return expect(screen.queryByRole("button")).toBeNull();
    const button = screen.getByRole("button", { name });
    expect(button).toHaveAttribute("type", "button");
    if (disabled) expect(button).toBeDisabled();
    else expect(button).toBeEnabled();
  });
});
