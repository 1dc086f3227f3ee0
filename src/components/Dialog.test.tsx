import { useState } from "react";
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { Dialog } from "./index";

// The DOM test environment has no modal dialog methods: give it the platform's behaviour.
const showModal = vi.fn(function (this: HTMLDialogElement) {
  this.setAttribute("open", "");
});
const close = vi.fn(function (this: HTMLDialogElement) {
  this.removeAttribute("open");
});

beforeEach(() => {
  HTMLDialogElement.prototype.showModal = showModal;
  HTMLDialogElement.prototype.close = close;
  showModal.mockClear();
  close.mockClear();
});

afterEach(() => {
  delete (HTMLDialogElement.prototype as Partial<HTMLDialogElement>).showModal;
  delete (HTMLDialogElement.prototype as Partial<HTMLDialogElement>).close;
});

/** A page whose "Edit" button opens a dialog that closes on request unless an operation is pending. */
function EditPage({ busy = false, onCloseRequest }: { busy?: boolean; onCloseRequest?: () => void }) {
  const [open, setOpen] = useState(false);
  return (
    <main>
      <button type="button" onClick={() => setOpen(true)}>
        Edit
      </button>
      {open && (
        <Dialog
          title="Edit Business"
          busy={busy}
          onClose={() => {
            onCloseRequest?.();
            if (!busy) setOpen(false);
          }}
        >
          <label>
            Name <input defaultValue="North Ridge" />
          </label>
        </Dialog>
      )}
    </main>
  );
}

describe("Dialog", () => {
  it("opens as a modal dialog in the document body, labelled by its title", async () => {
    const user = userEvent.setup();
    const { container } = render(<EditPage />);
    await user.click(screen.getByRole("button", { name: "Edit" }));

    const dialog = screen.getByRole("dialog", { name: "Edit Business" });
    expect(showModal).toHaveBeenCalledTimes(1);
    expect(dialog.parentElement).toBe(document.body);
    expect(container.contains(dialog)).toBe(false);
    expect(screen.getByLabelText("Name")).toHaveValue("North Ridge");
  });

  it("names a dialog opened over another after its own title", () => {
    render(
      <>
        <Dialog title="Edit Business" onClose={() => undefined} />
        <Dialog title="Discard changes?" onClose={() => undefined} />
      </>,
    );
    const titles = screen.getAllByRole("heading", { level: 2 }).map((heading) => heading.id);
    expect(new Set(titles).size).toBe(2);
    expect(screen.getByRole("dialog", { name: "Edit Business" })).not.toBe(
      screen.getByRole("dialog", { name: "Discard changes?" }),
    );
  });

  it("turns Escape into a close request and gives the focus back to the opener", async () => {
    const user = userEvent.setup();
    const onCloseRequest = vi.fn();
    render(<EditPage onCloseRequest={onCloseRequest} />);
    const opener = screen.getByRole("button", { name: "Edit" });
    await user.click(opener);
    await user.click(screen.getByLabelText("Name"));

    await user.keyboard("{Escape}");

    expect(onCloseRequest).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(close).toHaveBeenCalled();
    expect(opener).toHaveFocus();
  });

  it("closes through the close button and restores the focus", async () => {
    const user = userEvent.setup();
    render(<EditPage />);
    const opener = screen.getByRole("button", { name: "Edit" });
    await user.click(opener);

    await user.click(screen.getByRole("button", { name: "Close" }));

    expect(screen.queryByRole("dialog")).toBeNull();
    expect(opener).toHaveFocus();
  });

  it("while busy disables the close button but still reports Escape to the owner", async () => {
    const user = userEvent.setup();
    const onCloseRequest = vi.fn();
    render(<EditPage busy onCloseRequest={onCloseRequest} />);
    await user.click(screen.getByRole("button", { name: "Edit" }));

    expect(screen.getByRole("button", { name: "Close" })).toBeDisabled();
    await user.click(screen.getByLabelText("Name"));
    await user.keyboard("{Escape}");

    expect(onCloseRequest).toHaveBeenCalledTimes(1);
    // The owner ignored the request: the dialog stays open.
    expect(screen.getByRole("dialog", { name: "Edit Business" })).toHaveAttribute("open");
  });

  it("suppresses the platform's own closing on a cancel request", () => {
    const onClose = vi.fn();
    render(
      <Dialog title="Delete" onClose={onClose}>
        body
      </Dialog>,
    );
    const cancel = new Event("cancel", { cancelable: true });
    screen.getByRole("dialog").dispatchEvent(cancel);

    expect(cancel.defaultPrevented).toBe(true);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.getByRole("dialog")).toHaveAttribute("open");
  });

  it("is wider when asked to be", () => {
    const { rerender } = render(<Dialog title="Narrow" onClose={() => {}} />);
    expect(screen.getByRole("dialog").className).toContain("max-w-2xl");
    rerender(<Dialog title="Wide" wide onClose={() => {}} />);
    expect(screen.getByRole("dialog").className).toContain("max-w-4xl");
  });

  it("names its close button as told and closes on a backdrop press only when asked to", async () => {
    const onClose = vi.fn();
    const { rerender } = render(
      <Dialog title="Choose" onClose={onClose} closeLabel="Close choices">
        <p>Inside</p>
      </Dialog>,
    );
    await userEvent.click(screen.getByRole("dialog"));
    expect(onClose).not.toHaveBeenCalled();
    rerender(
      <Dialog title="Choose" onClose={onClose} closeLabel="Close choices" closeOnBackdrop>
        <p>Inside</p>
      </Dialog>,
    );
    await userEvent.click(screen.getByText("Inside"));
    expect(onClose).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole("dialog"));
    expect(onClose).toHaveBeenCalledTimes(1);
    await userEvent.click(screen.getByRole("button", { name: "Close choices" }));
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
