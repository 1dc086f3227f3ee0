import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { dismissTopAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import { ConsoleDialog } from "./ConsoleDialog";

describe("ConsoleDialog", () => {
  it.each([
    [false, 2],
    [true, 1],
  ])("blocked=%s: the back gesture closes unless blocked, the close button always does", async (blocked, closes) => {
    const onClose = vi.fn();
    const user = userEvent.setup();
    const { unmount } = render(
      <ConsoleDialog title="Suspend Customer Access" eyebrow="Mission Control access" onClose={onClose} blocked={blocked}>
        body
      </ConsoleDialog>,
    );
    const dialog = screen.getByRole("dialog", { name: "Suspend Customer Access" });
    expect(dialog).toHaveAttribute("aria-modal", "true");
    expect(dismissTopAndroidBackLayer()).toBe(true);
    await user.click(screen.getByRole("button", { name: "Close" }));
    expect(onClose).toHaveBeenCalledTimes(closes);
    unmount();
    expect(dismissTopAndroidBackLayer()).toBe(false);
  });
});
