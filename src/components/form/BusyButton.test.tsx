import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { BusyButton } from "@/components/form";

describe("BusyButton", () => {
  it.each([
    ["idle", false, undefined, false, "Save Details", false],
    ["idle but not ready", false, undefined, true, "Save Details", true],
    ["saving", true, undefined, false, "Saving…", true],
    ["sending, with its own label", true, "Sending…", false, "Sending…", true],
  ])("%s: reads as the user should see it and is disabled while busy", (_name, busy, busyLabel, disabled, name, isDisabled) => {
    render(
      <BusyButton busy={busy} busyLabel={busyLabel} disabled={disabled}>
        Save Details
      </BusyButton>,
    );
    const button = screen.getByRole("button");
    expect(button).toHaveAccessibleName(name);
    expect(button.hasAttribute("disabled")).toBe(isDisabled);
    expect(button.getAttribute("aria-busy")).toBe(busy ? "true" : null);
  });

  it("submits its form unless told to be a plain button, and submits nothing while busy", async () => {
    const submitted = vi.fn((event: { preventDefault(): void }) => event.preventDefault());
    const { rerender } = render(
      <form onSubmit={submitted}>
        <BusyButton busy={false}>Save</BusyButton>
      </form>,
    );
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(submitted).toHaveBeenCalledTimes(1);
    rerender(
      <form onSubmit={submitted}>
        <BusyButton busy>Save</BusyButton>
      </form>,
    );
    await userEvent.click(screen.getByRole("button", { name: "Saving…" }));
    rerender(
      <form onSubmit={submitted}>
        <BusyButton busy={false} type="button">
          Save
        </BusyButton>
      </form>,
    );
    await userEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(submitted).toHaveBeenCalledTimes(1);
  });
});
