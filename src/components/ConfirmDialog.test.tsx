import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { ConfirmDialog, useConfirmation } from "@/components/ConfirmDialog";

// The DOM test environment has no modal dialog methods: give it the platform's behaviour.
beforeEach(() => {
  HTMLDialogElement.prototype.showModal = function (this: HTMLDialogElement) {
    this.setAttribute("open", "");
  };
  HTMLDialogElement.prototype.close = function (this: HTMLDialogElement) {
    this.removeAttribute("open");
  };
});

afterEach(() => {
  delete (HTMLDialogElement.prototype as Partial<HTMLDialogElement>).showModal;
  delete (HTMLDialogElement.prototype as Partial<HTMLDialogElement>).close;
});

function renderDialog(props: Partial<Parameters<typeof ConfirmDialog>[0]> = {}) {
  const onConfirm = vi.fn();
  const onCancel = vi.fn();
  render(
    <ConfirmDialog
      question="Permanently delete “Oak”? This cannot be undone."
      onConfirm={onConfirm}
      onCancel={onCancel}
      {...props}
    />,
  );
  return { onConfirm, onCancel };
}

describe("ConfirmDialog", () => {
  it("shows the question as given in a modal dialog and starts on the cancel button", () => {
    renderDialog({ confirmLabel: "Delete", danger: true });
    const dialog = screen.getByRole("dialog", { name: "Confirm" });
    expect(dialog).toHaveAttribute("open");
    expect(dialog).toHaveTextContent("Permanently delete “Oak”? This cannot be undone.");
    expect(screen.getByRole("button", { name: "Cancel" })).toHaveFocus();
    expect(screen.getByRole("button", { name: "Delete" }).className).toContain("bg-red-700");
  });

  it.each([
    ["the confirm button", async () => userEvent.click(screen.getByRole("button", { name: "Confirm" })), "yes"],
    ["the cancel button", async () => userEvent.click(screen.getByRole("button", { name: "Cancel" })), "no"],
    ["the close button", async () => userEvent.click(screen.getByRole("button", { name: "Close" })), "no"],
    ["Escape", async () => userEvent.keyboard("{Escape}"), "no"],
  ])("answers through %s", async (_way, act, expected) => {
    const { onConfirm, onCancel } = renderDialog();
    await act();
    expect(onConfirm).toHaveBeenCalledTimes(expected === "yes" ? 1 : 0);
    expect(onCancel).toHaveBeenCalledTimes(expected === "no" ? 1 : 0);
  });

  it("takes no answer while the confirmed action runs and shows its failure", async () => {
    const { onConfirm, onCancel } = renderDialog({ busy: true, error: "Could not delete the supplier." });
    expect(screen.getByRole("alert")).toHaveTextContent("Could not delete the supplier.");
    for (const name of ["Confirm", "Cancel", "Close"]) expect(screen.getByRole("button", { name })).toBeDisabled();
    await userEvent.keyboard("{Escape}");
    expect(onCancel).not.toHaveBeenCalled();
    expect(onConfirm).not.toHaveBeenCalled();
  });
});

describe("useConfirmation", () => {
  function Page({ onAnswer }: { onAnswer: (yes: boolean) => void }) {
    const { confirm, confirmation } = useConfirmation();
    return (
      <main>
        <button type="button" onClick={async () => onAnswer(await confirm("Archive Oak?", { confirmLabel: "Archive" }))}>
          Archive
        </button>
        {confirmation}
      </main>
    );
  }

  it("resolves true on yes and false on no, and closes the dialog", async () => {
    const answers: boolean[] = [];
    render(<Page onAnswer={(yes) => answers.push(yes)} />);
    expect(screen.queryByRole("dialog")).toBeNull();

    await userEvent.click(screen.getByRole("button", { name: "Archive" }));
    await userEvent.click(within(screen.getByRole("dialog", { name: "Confirm" })).getByRole("button", { name: "Archive" }));
    await waitFor(() => expect(answers).toEqual([true]));
    expect(screen.queryByRole("dialog")).toBeNull();

    await userEvent.click(screen.getByRole("button", { name: "Archive" }));
    await userEvent.keyboard("{Escape}");
    await waitFor(() => expect(answers).toEqual([true, false]));
  });
});
