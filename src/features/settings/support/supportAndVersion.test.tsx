import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { installFakeDesktopShell } from "@/test/fakeDesktopShell";
import { domainWithoutScheme } from "../version/release";
import { WhatsNew } from "../version/VersionSettings";
import { copySupportAddress } from "./copySupportAddress";
import { SupportSettings } from "./SupportSettings";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function stubCopy({ clipboard, command }: { clipboard: "ok" | "refused" | "missing"; command: boolean }) {
  const writeText = vi.fn(async () => {
    if (clipboard === "refused") throw new Error("Not allowed");
  });
  vi.stubGlobal("navigator", { ...navigator, clipboard: clipboard === "missing" ? undefined : { writeText } });
  const execCommand = vi.fn(() => command);
  document.execCommand = execCommand;
  return { writeText, execCommand };
}

describe("copySupportAddress", () => {
  it.each([
    ["the clipboard", { clipboard: "ok", command: false }, true, 0],
    ["the copy command after a refused clipboard", { clipboard: "refused", command: true }, true, 1],
    ["the copy command without a clipboard", { clipboard: "missing", command: true }, true, 1],
    ["nothing", { clipboard: "missing", command: false }, false, 1],
  ] as const)("copies through %s", async (_way, setup, copied, commands) => {
    const { execCommand } = stubCopy(setup);
    const button = document.body.appendChild(document.createElement("button"));
    button.focus();
    const result = copySupportAddress();
    if (copied) await expect(result).resolves.toBeUndefined();
    else await expect(result).rejects.toThrow("Clipboard unavailable");
    expect(execCommand).toHaveBeenCalledTimes(commands);
    expect(document.querySelector("textarea")).toBeNull();
    expect(document.activeElement).toBe(button);
    button.remove();
  });
});

describe("version and support", () => {
  it.each([
    ["https://app.velmora.test", "app.velmora.test"],
    ["http://127.0.0.1:8787", "127.0.0.1:8787"],
    ["app.velmora.test", "app.velmora.test"],
  ])("shows %s as %s", (address, shown) => {
    expect(domainWithoutScheme(address)).toBe(shown);
  });

  it("starts What's New closed and opens two highlights", async () => {
    render(<WhatsNew />);
    expect(document.getElementById("settings-whats-new-panel")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "▶ What's New Version 2.4.4" }));
    expect(screen.getAllByRole("listitem")).toHaveLength(2);
    fireEvent.keyDown(screen.getByRole("button", { name: "▼ What's New Version 2.4.4" }), { key: "Enter", repeat: true });
    expect(screen.getAllByRole("listitem")).toHaveLength(2);
  });

  it("asks the desktop shell to open the mail application, keeps the window on the page and copies after a failure", async () => {
    const shell = installFakeDesktopShell("token");
    shell.handle("open_support_email", () => {
      throw "The email app could not be opened";
    });
    stubCopy({ clipboard: "ok", command: false });
    render(
      <QueryClientProvider client={new QueryClient()}>
        <SupportSettings />
      </QueryClientProvider>,
    );
    const link = screen.getByRole("link", { name: "Email Support" });
    expect(link).toHaveAttribute("href", "mailto:support@velmora.app?subject=VELMORA%20support");
    expect(fireEvent.click(link)).toBe(false);
    expect(await screen.findByRole("alert")).toHaveTextContent(
      "Your email app couldn’t be opened. Copy the email address to use it in webmail.",
    );
    expect(shell.commands).toEqual(["open_support_email"]);
    await userEvent.click(screen.getByRole("button", { name: "Copy email address" }));
    expect(await screen.findByRole("status")).toHaveTextContent("Email address copied.");
    shell.uninstall();
  });
});
