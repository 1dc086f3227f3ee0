import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useRef, useState } from "react";
import { useFocusReturn, useFocusTrap } from ".";

function Drawer({ onClose }: { onClose: () => void }) {
  const ref = useRef<HTMLDivElement>(null);
  useFocusTrap(ref, true);
  useFocusReturn(true, ref);
  return (
    <div ref={ref} role="dialog" aria-label="Drawer" tabIndex={-1}>
      <button type="button" onClick={onClose}>
        Close
      </button>
      <a href="/app">Overview</a>
      <button type="button" disabled>
        Unavailable
      </button>
      <button type="button">Last</button>
    </div>
  );
}

function Page() {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Open
      </button>
      <input aria-label="Elsewhere" />
      {open && <Drawer onClose={() => setOpen(false)} />}
    </>
  );
}

describe("focus helpers", () => {
  it("moves focus into an opened container, wraps Tab both ways, skips disabled controls and returns focus on close", async () => {
    const user = userEvent.setup();
    render(<Page />);
    await user.click(screen.getByRole("button", { name: "Open" }));
    expect(screen.getByRole("button", { name: "Close" })).toHaveFocus();
    const order: string[] = [];
    for (let press = 0; press < 4; press++) {
      await user.tab();
      order.push(document.activeElement?.textContent ?? "");
    }
    expect(order).toEqual(["Overview", "Last", "Close", "Overview"]);
    await user.tab({ shift: true });
    await user.tab({ shift: true });
    expect(screen.getByRole("button", { name: "Last" })).toHaveFocus();
    await user.click(screen.getByRole("button", { name: "Close" }));
    expect(screen.getByRole("button", { name: "Open" })).toHaveFocus();
  });

  it("leaves focus where the user put it when the container closes meanwhile", async () => {
    function Menu() {
      const ref = useRef<HTMLDivElement>(null);
      useFocusReturn(true, ref);
      return <div ref={ref}>menu</div>;
    }
    function Host() {
      const [open, setOpen] = useState(false);
      return (
        <>
          <button type="button" onClick={() => setOpen(true)}>
            Open
          </button>
          <input aria-label="Elsewhere" onFocus={() => setOpen(false)} />
          {open && <Menu />}
        </>
      );
    }
    const user = userEvent.setup();
    render(<Host />);
    await user.click(screen.getByRole("button", { name: "Open" }));
    await user.click(screen.getByRole("textbox", { name: "Elsewhere" }));
    expect(screen.getByRole("textbox", { name: "Elsewhere" })).toHaveFocus();
  });
});
