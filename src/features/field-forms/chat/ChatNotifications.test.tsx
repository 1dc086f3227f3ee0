import { createMemoryRouter, RouterProvider, useLocation } from "react-router";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { installFakeDesktopShell, type FakeDesktopShell } from "@/test/fakeDesktopShell";
import { useAuthStore } from "@/lib/tokenStore";
import { NOTIFICATION_ACTION_EVENT } from "@/lib/desktop/notifications";
import { ChatNotificationCenter, ChatNotificationToggle, notificationIdForUrl } from "./ChatNotifications";

const EMAIL = "crew@example.com";
const USER = { id: 3, email: EMAIL, full_name: "Casey", role: "member", is_owner: false, permissions: ["forms"] };
const CHAT_URL = "/app/chat?notificationId=0f8b6c1e-2a3d-4e5f-8a9b-0c1d2e3f4a5b";

// In the desktop shell requests travel through the shell's transport; the service is faked at apiRequest.
const service = vi.hoisted(() => ({ requests: [] as string[] }));
vi.mock("@/lib/api", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/lib/api")>()),
  apiRequest: vi.fn(async (path: string, init: { method?: string } = {}) => {
    service.requests.push(`${init.method ?? "GET"} ${path}`);
    const address = new URL(path, "http://service");
    if (address.pathname === "/auth/me") return USER;
    if (address.pathname === "/businesses")
      return { businesses: [{ id: 2, name: "Summit" }], active_business_id: 2, primary_business_id: 2 };
    if (address.pathname === "/chat/notifications") {
      return address.searchParams.has("after") ? { items: [], cursor: "b" } : { items: [{ id: 4, url: CHAT_URL }], cursor: "a" };
    }
    if (address.pathname.startsWith("/chat/notifications/device/")) return undefined;
    throw new Error(`unexpected ${path}`);
  }),
}));

function installService() {
  service.requests = [];
  return service.requests;
}

function Where() {
  const location = useLocation();
  return <output aria-label="where">{`${location.pathname}${location.search}`}</output>;
}

function renderWith(element: React.ReactNode) {
  useAuthStore.getState().setToken("token");
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const router = createMemoryRouter(
    [
      {
        path: "*",
        element: (
          <>
            {element}
            <Where />
          </>
        ),
      },
    ],
    { initialEntries: ["/app"] },
  );
  render(
    <QueryClientProvider client={client}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
}

describe("notifications in the desktop shell", () => {
  let shell: FakeDesktopShell;
  let permission: boolean;
  beforeEach(() => {
    localStorage.clear();
    permission = false;
    shell = installFakeDesktopShell("token");
    shell.handle("notification.is_permission_granted", () => permission);
    shell.handle("notification.notify", () => null);
    for (const command of ["window.show", "window.unminimize", "window.set_focus"]) shell.handle(command, () => null);
  });
  afterEach(() => {
    shell.uninstall();
    vi.mocked(document.hasFocus).mockRestore?.();
  });

  it.each([
    ["granted earlier: asks nothing", true, "granted", "Desktop notifications enabled while VELMORA is running", "true"],
    ["granted when asked", false, "granted", "Desktop notifications enabled while VELMORA is running", "true"],
    ["refused", false, "denied", "Notifications are blocked in device settings.", null],
  ])("switches on: %s", async (_name, granted, answer, status, stored) => {
    installService();
    permission = granted;
    shell.handle("notification.request_permission", () => answer);
    const alerts = vi.fn();
    window.addEventListener("velmora-chat-alerts", alerts);
    renderWith(<ChatNotificationToggle />);
    await userEvent.click(await screen.findByRole("button", { name: "Enable Notifications" }));
    expect(await screen.findByText(status)).toHaveAttribute("role", "status");
    expect(localStorage.getItem(`velmora-chat-alerts:${EMAIL}`)).toBe(stored);
    expect(shell.commands.includes("notification.request_permission")).toBe(!granted);
    expect(alerts).toHaveBeenCalledTimes(stored ? 1 : 0);
    window.removeEventListener("velmora-chat-alerts", alerts);
  });

  it("switches off for this e-mail only and forgets the device at the service", async () => {
    const requests = installService();
    localStorage.setItem(`velmora-chat-alerts:${EMAIL}`, "true");
    localStorage.setItem("velmora-chat-alerts:other@example.com", "true");
    localStorage.setItem("velmora-chat-installation", "9a7e0c52-1b1f-4c1e-9d9a-2b2c3d4e5f60");
    renderWith(<ChatNotificationToggle />);
    await userEvent.click(await screen.findByRole("button", { name: "Disable Notifications" }));
    expect(await screen.findByText("Notifications disabled")).toHaveAttribute("role", "status");
    expect(localStorage.getItem(`velmora-chat-alerts:${EMAIL}`)).toBeNull();
    expect(localStorage.getItem("velmora-chat-alerts:other@example.com")).toBe("true");
    expect(requests).toContain("DELETE /chat/notifications/device/9a7e0c52-1b1f-4c1e-9d9a-2b2c3d4e5f60");
  });

  it("raises a system notification in the background; acting on it opens the address and brings the window forward", async () => {
    installService();
    permission = true;
    localStorage.setItem(`velmora-chat-alerts:${EMAIL}`, "true");
    vi.spyOn(document, "hasFocus").mockReturnValue(false);
    renderWith(<ChatNotificationCenter />);
    await waitFor(() => expect(shell.commands).toContain("notification.notify"));
    const notify = shell.invoke.mock.calls.find(([command]) => command === "notification.notify");
    expect(notify?.[1]).toEqual({
      id: notificationIdForUrl(CHAT_URL),
      title: "VELMORA",
      body: "New Chat message",
      extra: { url: CHAT_URL },
    });
    await waitFor(() => expect(shell.listenerCount(NOTIFICATION_ACTION_EVENT)).toBe(1));

    shell.emit(NOTIFICATION_ACTION_EVENT, { id: 1, title: "VELMORA", extra: { url: "https://evil.example/" } });
    shell.emit(NOTIFICATION_ACTION_EVENT, { id: 1, title: "VELMORA", extra: { url: CHAT_URL } });
    await waitFor(() => expect(screen.getByRole("status", { name: "where" })).toHaveTextContent(CHAT_URL));
    await waitFor(() =>
      expect(shell.commands.filter((command) => command.startsWith("window."))).toEqual([
        "window.show",
        "window.unminimize",
        "window.set_focus",
      ]),
    );
  });

  it("shows a toast instead while the application is in front", async () => {
    installService();
    permission = true;
    localStorage.setItem(`velmora-chat-alerts:${EMAIL}`, "true");
    vi.spyOn(document, "hasFocus").mockReturnValue(true);
    renderWith(<ChatNotificationCenter />);
    await userEvent.click(await screen.findByRole("button", { name: "New Chat message · Open" }));
    expect(screen.getByRole("status", { name: "where" })).toHaveTextContent(CHAT_URL);
    expect(shell.commands).not.toContain("notification.notify");
    expect(screen.queryByRole("button", { name: "Dismiss notification" })).toBeNull();
  });
});
