import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { RouterProvider, createMemoryRouter } from "react-router";
import { beforeEach, describe, expect, it, vi } from "vitest";

const apiRequest = vi.hoisted(() => vi.fn());
vi.mock("@/lib/api", async (importOriginal) => ({ ...(await importOriginal<typeof import("@/lib/api")>()), apiRequest }));

import { ApiError } from "@/lib/api";
import { AnnouncementsPage } from "./AnnouncementsPage";
import type { Announcement } from "./api/announcementsApi";

function announcement(id: number, fields: Partial<Announcement> = {}): Announcement {
  return {
    id,
    title: `Notice ${id}`,
    body: "Plain body",
    category: "account",
    created_at: "2026-12-01T15:00:00Z",
    read_at: null,
    dismissed_at: null,
    ...fields,
  };
}

interface Fake {
  pages: Map<string, Announcement[] | Error>;
  optional: boolean;
  failReceipt?: unknown;
  failPreference?: Error;
  calls: string[];
}
let fake: Fake;

function answer(path: string, options: { method?: string; body?: string } = {}) {
  const method = options.method ?? "GET";
  fake.calls.push(`${method} ${path}${options.body ? ` ${options.body}` : ""}`);
  if (path === "/announcements/preferences") {
    if (method === "GET") return Promise.resolve({ optional_announcements: fake.optional });
    if (fake.failPreference) return Promise.reject(fake.failPreference);
    fake.optional = JSON.parse(options.body ?? "{}").optional_announcements;
    return Promise.resolve({ optional_announcements: fake.optional });
  }
  if (path === "/announcements/unread") return Promise.resolve({ count: 1 });
  if (path.startsWith("/announcements?")) {
    const query = new URLSearchParams(path.split("?")[1]);
    const page = fake.pages.get(`${query.get("history")}:${query.get("offset")}`) ?? [];
    return page instanceof Error ? Promise.reject(page) : Promise.resolve(page);
  }
  if (path.endsWith("/receipt"))
    return fake.failReceipt === undefined ? Promise.resolve(undefined) : Promise.reject(fake.failReceipt);
  return Promise.reject(new ApiError("Not found", 404));
}

function renderInbox(props: { floating?: boolean; onClose?: () => void } = {}) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const router = createMemoryRouter(
    [
      { path: "/app/announcements", element: <AnnouncementsPage {...props} /> },
      { path: "/app/settings", element: <h1>Settings page</h1> },
    ],
    { initialEntries: ["/app/announcements"] },
  );
  render(
    <QueryClientProvider client={client}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  return { client, router };
}

const listCalls = () => fake.calls.filter((call) => call.startsWith("GET /announcements?"));

beforeEach(() => {
  fake = { pages: new Map(), optional: true, calls: [] };
  apiRequest.mockReset();
  apiRequest.mockImplementation(answer);
});

describe("AnnouncementsPage", () => {
  // A page of 100 cards: text queries keep it quick where role queries would weigh every button's name.
  it("pages by 100 and starts again at the first page after visiting the history", async () => {
    const user = userEvent.setup();
    fake.pages.set(
      "false:0",
      Array.from({ length: 100 }, (_, index) => announcement(index + 1)),
    );
    fake.pages.set("true:0", [
      announcement(500, { title: "Old notice", read_at: "2026-11-01T00:00:00Z", dismissed_at: "2026-11-02T00:00:00Z" }),
    ]);
    renderInbox();

    expect(await screen.findByText("Notice 100")).toBeInTheDocument();
    expect(screen.queryByText("Previous")).not.toBeInTheDocument();
    await user.click(screen.getByText("Next"));
    expect(await screen.findByText("No current announcements.")).toBeInTheDocument();
    expect(screen.queryByText("Next")).not.toBeInTheDocument();
    expect(screen.getByText("Previous")).toBeInTheDocument();

    await user.click(screen.getByText("History"));
    expect(await screen.findByText("Announcement History")).toBeInTheDocument();
    const old = await screen.findByRole("article", { name: "Old notice" });
    expect(old).toHaveTextContent(" · Dismissed");
    expect(within(old).queryByRole("button", { name: "Mark as Read" })).not.toBeInTheDocument();
    expect(within(old).queryByRole("button", { name: "Dismiss" })).not.toBeInTheDocument();
    expect(screen.queryByText("Receive optional announcements")).not.toBeInTheDocument();

    await user.click(screen.getByText("Back"));
    expect(await screen.findByText("Notice 1")).toBeInTheDocument();
    // Back shows the first page again (read again from the service), never the 100 offset.
    expect([...new Set(listCalls())]).toEqual([
      "GET /announcements?history=false&offset=0",
      "GET /announcements?history=false&offset=100",
      "GET /announcements?history=true&offset=0",
    ]);
    expect(listCalls().at(-1)).toBe("GET /announcements?history=false&offset=0");
  });

  it("sends a receipt, then refreshes every announcements query, the shell's count included", async () => {
    const user = userEvent.setup();
    fake.pages.set("false:0", [announcement(7, { title: "Read me" }), announcement(8, { read_at: "2026-12-02T00:00:00Z" })]);
    const { client } = renderInbox();
    client.setQueryData(["announcements", "unread"], { count: 1 });
    const card = await screen.findByRole("article", { name: "Read me" });
    expect(card).toHaveTextContent(/account · .+ · Unread/);
    expect(screen.getByRole("article", { name: "Notice 8" })).toHaveTextContent(" · Read");
    expect(within(screen.getByRole("article", { name: "Notice 8" })).queryByRole("button", { name: "Mark as Read" })).toBeNull();

    await user.click(within(card).getByRole("button", { name: "Mark as Read" }));
    await waitFor(() => expect(fake.calls).toContain('PATCH /announcements/7/receipt {"action":"read"}'));
    await waitFor(() => expect(client.getQueryState(["announcements", "unread"])?.isInvalidated).toBe(true));
    await waitFor(() => expect(fake.calls.filter((call) => call === "GET /announcements/preferences")).toHaveLength(2));
    await waitFor(() => expect(listCalls()).toHaveLength(2));

    await user.click(within(card).getByRole("button", { name: "Dismiss" }));
    await waitFor(() => expect(fake.calls).toContain('PATCH /announcements/7/receipt {"action":"dismiss"}'));
  });

  it("shows the body as plain text with its line breaks, and a button only for the known address", async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    fake.pages.set("false:0", [
      announcement(1, { title: "Review us", body: "Line one\n<b>bold?</b> see /app/settings#leave-a-review" }),
      announcement(2, { title: "Elsewhere", body: "See https://example.com/app and /app/projects" }),
    ]);
    const { router } = renderInbox({ floating: true, onClose });
    const card = await screen.findByRole("article", { name: "Review us" });
    expect(card.querySelector("b")).toBeNull();
    expect(within(card).getByText(/Line one\s+<b>bold\?<\/b>/)).toHaveClass("whitespace-pre-line");
    expect(within(screen.getByRole("article", { name: "Elsewhere" })).queryAllByRole("link")).toHaveLength(0);
    expect(
      within(screen.getByRole("article", { name: "Elsewhere" }))
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual(["Mark as Read", "Dismiss"]);

    await user.click(within(card).getByRole("button", { name: "Leave a Review in Settings" }));
    expect(router.state.location.pathname + router.state.location.hash).toBe("/app/settings#leave-a-review");
    expect(onClose).toHaveBeenCalled();
  });

  it("shows each failure on its own line and keeps the rest usable", async () => {
    const user = userEvent.setup();
    fake.pages.set("false:0", [announcement(3, { title: "Still here" })]);
    fake.pages.set("true:0", new ApiError("History is unavailable.", 503));
    fake.failReceipt = null;
    renderInbox();
    const card = await screen.findByRole("article", { name: "Still here" });
    await user.click(within(card).getByRole("button", { name: "Dismiss" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Please try again.");
    expect(within(card).getByRole("button", { name: "Dismiss" })).toBeEnabled();

    await user.click(screen.getByRole("button", { name: "History" }));
    await waitFor(() =>
      expect(screen.getAllByRole("alert").map((line) => line.textContent)).toContain("History is unavailable."),
    );
  });

  it("changes the optional-announcement choice at once, and a refused change leaves the box as the service has it", async () => {
    const user = userEvent.setup();
    renderInbox();
    const box = await screen.findByRole("checkbox", { name: "Receive optional announcements" });
    expect(box).toBeChecked();
    await user.click(box);
    await waitFor(() => expect(fake.calls).toContain('PATCH /announcements/preferences {"optional_announcements":false}'));
    await waitFor(() => expect(box).not.toBeChecked());

    fake.failPreference = new ApiError("Preferences are read-only right now.", 503);
    await user.click(box);
    expect(await screen.findByRole("alert")).toHaveTextContent("Preferences are read-only right now.");
    expect(box).not.toBeChecked();
    expect(box).toBeEnabled();
  });

  it("folds the preferences into a section in the popover and offers a close button", async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    renderInbox({ floating: true, onClose });
    expect(await screen.findByText("No current announcements.")).toBeInTheDocument();
    expect(screen.getByRole("heading", { name: "Announcements" }).tagName).toBe("H2");
    expect(screen.getByText("Notification preferences", { selector: "summary" })).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Close announcements" }));
    expect(onClose).toHaveBeenCalledOnce();
  });
});
