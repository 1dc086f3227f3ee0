import { createMemoryRouter, RouterProvider } from "react-router";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { ChatPage } from "./ChatPage";

const NOTIFICATION = "0f8b6c1e-2a3d-4e5f-8a9b-0c1d2e3f4a5b";
const person = (id: number, name: string, fields: object = {}) => ({
  id,
  name,
  can_message: true,
  has_conversation: false,
  may_initiate: false,
  can_manage_permission: false,
  ...fields,
});
const message = (id: number, body = `Message ${id}`) => ({
  id,
  body,
  sender_name: "Dana Demo",
  created_at: "2026-03-09T15:30:00Z",
});

interface Sent {
  query: string;
  body: { body: string; request_key: string; recipient_id: number | null };
}

/** A grown business's people: "Worker 001" … with ids from 101, in the service's order. */
const workers = (count: number, fields: (number: number) => object) =>
  Array.from({ length: count }, (_, index) =>
    person(101 + index, `worker ${String(index + 1).padStart(3, "0")}`, fields(index + 1)),
  );
const workerNames = (from: number, to: number) =>
  Array.from({ length: to - from + 1 }, (_, index) => `Worker ${String(from + index).padStart(3, "0")}`);

/** A small chat service: business 2 and 3, people per business (or `people` for business 2), pages per conversation query. */
function installService({
  pages = {} as Record<string, object[]>,
  failSends = 0,
  notification = null as object | null,
  people: business2People = null as object[] | null,
} = {}) {
  const sent: Sent[] = [];
  const reads: string[] = [];
  let failures = failSends;
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    const query = url.searchParams.toString();
    if (path === "/businesses") {
      return json(200, {
        businesses: [
          { id: 2, name: "Summit Roofing" },
          { id: 3, name: "Canyon Remodeling" },
        ],
        active_business_id: 2,
        primary_business_id: 2,
      });
    }
    if (path === "/chat/people") {
      const people =
        url.searchParams.get("business_id") === "3"
          ? [person(9, "mara quinn", { has_conversation: true })]
          : (business2People ?? [
              person(4, "casey crew", { has_conversation: true }),
              person(5, "eli employee", { can_message: false }),
              person(6, "avery admin"),
            ]);
      return json(200, { people, may_initiate: true });
    }
    if (path === "/chat/messages" && (init.method ?? "GET") === "POST") {
      sent.push({ query, body: JSON.parse(String(init.body)) });
      if (failures > 0) {
        failures -= 1;
        return json(503, { detail: "Service unavailable." });
      }
      return new Response(null, { status: 204 });
    }
    if (path === "/chat/messages" || path.endsWith("/messages")) {
      reads.push(`${path}?${query}`);
      return json(200, pages[`${path}?${query}`] ?? []);
    }
    if (path === `/chat/notifications/open/${NOTIFICATION}`)
      return notification ? json(200, notification) : json(404, { detail: "Not found." });
    return json(404, { detail: "Not found" });
  });
  return { sent, reads };
}

function renderChat(query = "") {
  useAuthStore.getState().setToken("token");
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const router = createMemoryRouter([{ path: "/app/chat", element: <ChatPage /> }], { initialEntries: [`/app/chat${query}`] });
  render(
    <QueryClientProvider client={client}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
  return router;
}

const thread = (name: string) => screen.findByRole("region", { name });
const conversations = () => screen.getByRole("navigation", { name: "Conversations" });

describe("ChatPage", () => {
  afterEach(() => vi.restoreAllMocks());

  it("opens General of the active business, lists direct conversations and renders bodies as text", async () => {
    installService({ pages: { "/chat/messages?business_id=2": [message(1, "<b>bold</b>\nsecond line")] } });
    renderChat();
    const general = await thread("General");
    expect(within(general).getByText("Everyone can see and use this chat.")).toBeInTheDocument();
    const body = await within(general).findByText(/<b>bold<\/b>/);
    expect(body.querySelector("b")).toBeNull();
    expect(body.textContent).toBe("<b>bold</b>\nsecond line");
    expect(within(conversations()).getByRole("button", { name: "General" })).toHaveAttribute("aria-current", "page");
    expect(
      within(conversations())
        .getAllByRole("button")
        .map((button) => button.textContent),
    ).toEqual(["General", "Casey Crew"]);
    expect(screen.queryByRole("button", { name: "Older Messages" })).toBeNull();
  });

  it("pages back with Older Messages from a full page and returns to the latest", async () => {
    const full = Array.from({ length: 100 }, (_, index) => message(201 + index));
    const { reads } = installService({
      pages: { "/chat/messages?business_id=2": full, "/chat/messages?business_id=2&before=201": [message(150)] },
    });
    renderChat();
    await userEvent.click(await screen.findByRole("button", { name: "Older Messages" }));
    expect(await screen.findByText("Message 150")).toBeInTheDocument();
    expect(reads).toContain("/chat/messages?business_id=2&before=201");
    expect(screen.queryByRole("button", { name: "Older Messages" })).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Latest Messages" }));
    expect(await screen.findByText("Message 300")).toBeInTheDocument();
  });

  it("keeps a failed message with its request key, sends it untrimmed and makes a new key after an edit", async () => {
    const { sent } = installService({ failSends: 2 });
    renderChat();
    await thread("General");
    const box = screen.getByRole("textbox", { name: "Message" });
    const sendButton = screen.getByRole("button", { name: "Send Message" });
    await userEvent.type(box, "   ");
    expect(sendButton).toBeDisabled();
    await userEvent.type(box, "on my way");
    await userEvent.click(sendButton);
    expect(
      await screen.findByText("Service unavailable. Your message is still here. Reconnect to Wi-Fi and retry."),
    ).toBeInTheDocument();
    expect(box).toHaveValue("   on my way");

    await userEvent.click(sendButton);
    await waitFor(() => expect(sent).toHaveLength(2));
    expect(sent[1].body).toEqual(sent[0].body);
    expect(sent[0].body).toMatchObject({ body: "   on my way", recipient_id: null });
    expect(sent[0].query).toBe("business_id=2");

    await userEvent.type(box, "!{Enter}");
    await waitFor(() => expect(box).toHaveValue(""));
    expect(sent[2].body.body).toBe("   on my way!");
    expect(sent[2].body.request_key).not.toBe(sent[0].body.request_key);
  });

  it("opens a requested direct conversation, read-only for a person one may not message", async () => {
    installService();
    renderChat("?peerId=5");
    const readOnly = await thread("Eli Employee");
    expect(within(readOnly).getByText("Private conversation")).toBeInTheDocument();
    expect(await within(readOnly).findByText("Sending is unavailable for this conversation.")).toBeInTheDocument();
    expect(within(readOnly).queryByRole("textbox")).toBeNull();
  });

  it("starts a direct message from the New DM menu, asking before an unsent message is discarded", async () => {
    const { sent } = installService();
    renderChat();
    await thread("General");
    await userEvent.type(screen.getByRole("textbox", { name: "Message" }), "draft");
    await userEvent.click(screen.getByRole("button", { name: "New DM" }));
    const menu = screen.getByRole("menu", { name: "New DM Recipients" });
    expect(
      within(menu)
        .getAllByRole("menuitem")
        .map((item) => item.textContent),
    ).toEqual(["Casey Crew", "Avery Admin"]);
    await userEvent.click(within(menu).getByRole("menuitem", { name: "Avery Admin" }));
    const dialog = await screen.findByRole("dialog");
    expect(dialog).toHaveTextContent("Discard your unsent message and switch conversation?");
    await userEvent.click(within(dialog).getByRole("button", { name: /discard|yes|confirm|ok/i }));
    const direct = await thread("Avery Admin");
    await userEvent.type(within(direct).getByRole("textbox", { name: "Message" }), "hello{Enter}");
    await waitFor(() => expect(sent).toHaveLength(1));
    expect(sent[0]).toMatchObject({ query: "business_id=2&peer_id=6", body: { body: "hello", recipient_id: 6 } });
    expect(within(conversations()).getByRole("button", { name: "Avery Admin" })).toHaveAttribute("aria-current", "page");
  });

  it("draws a grown business's New DM recipients a hundred at a time and starts a conversation from a later page", async () => {
    // 250 people, every tenth of whom one may not write to: 225 recipients.
    installService({ people: workers(250, (number) => ({ can_message: number % 10 !== 0 })) });
    renderChat();
    await thread("General");
    await userEvent.click(await screen.findByRole("button", { name: "New DM" }));
    const menu = screen.getByRole("menu", { name: "New DM Recipients" });
    const names = () =>
      within(menu)
        .getAllByRole("menuitem")
        .map((item) => item.textContent);
    expect(names()).toHaveLength(100);
    expect(names().slice(0, 10)).toEqual(workerNames(1, 11).filter((name) => name !== "Worker 010"));

    await userEvent.click(screen.getByRole("button", { name: "Show more (100 of 225)" }));
    await userEvent.click(screen.getByRole("button", { name: "Show more (200 of 225)" }));
    expect(names()).toEqual(workerNames(1, 250).filter((_, index) => (index + 1) % 10 !== 0));
    expect(screen.queryByRole("button", { name: /^Show more/ })).toBeNull();

    await userEvent.click(within(menu).getByRole("menuitem", { name: "Worker 241" }));
    expect(screen.queryByRole("menu")).toBeNull();
    await thread("Worker 241");
    expect(within(conversations()).getByRole("button", { name: "Worker 241" })).toHaveAttribute("aria-current", "page");

    // The menu opens afresh on its first page.
    await userEvent.click(screen.getByRole("button", { name: "New DM" }));
    expect(within(screen.getByRole("menu", { name: "New DM Recipients" })).getAllByRole("menuitem")).toHaveLength(100);
  });

  it("draws a hundred direct conversations at a time, the current one drawn in its place wherever it falls", async () => {
    installService({ people: workers(250, () => ({ has_conversation: true })) });
    renderChat("?peerId=280");
    await thread("Worker 180");
    const entries = () =>
      within(conversations())
        .getAllByRole("listitem")
        .map((item) => item.textContent);
    expect(entries()).toEqual(["General", ...workerNames(1, 100), "Worker 180"]);
    expect(within(conversations()).getByRole("button", { name: "Worker 180" })).toHaveAttribute("aria-current", "page");

    // Another conversation chosen, the one opened before stays listed.
    await userEvent.click(within(conversations()).getByRole("button", { name: "Worker 002" }));
    await thread("Worker 002");
    expect(entries()).toEqual(["General", ...workerNames(1, 100), "Worker 180"]);

    await userEvent.click(within(conversations()).getByRole("button", { name: "Show more (101 of 250)" }));
    expect(entries()).toEqual(["General", ...workerNames(1, 200)]);
    await userEvent.click(within(conversations()).getByRole("button", { name: "Show more (200 of 250)" }));
    expect(entries()).toEqual(["General", ...workerNames(1, 250)]);
    expect(within(conversations()).queryByRole("button", { name: /^Show more/ })).toBeNull();
    await userEvent.click(within(conversations()).getByRole("button", { name: "Worker 250" }));
    await thread("Worker 250");
  });

  it.each([
    ["a direct message in another business", { business_id: 3, peer_id: 9 }, "Mara Quinn", "Canyon Remodeling"],
    ["General of another business", { business_id: 3, peer_id: null }, "General", "Canyon Remodeling"],
  ])("opens the conversation of a notification: %s", async (_name, notification, title, business) => {
    installService({ notification });
    renderChat(`?notificationId=${NOTIFICATION}`);
    await thread(title);
    expect(screen.getByRole("combobox", { name: "Workspace" })).toHaveDisplayValue(business);
  });

  it("opens the notification's conversation again when the same address is opened anew", async () => {
    installService({ notification: { business_id: 2, peer_id: 4 } });
    const router = renderChat(`?notificationId=${NOTIFICATION}`);
    await thread("Casey Crew");
    await userEvent.click(within(conversations()).getByRole("button", { name: "General" }));
    await thread("General");
    await router.navigate(`/app/chat?notificationId=${NOTIFICATION}`, { state: { notificationOpen: Date.now() } });
    await thread("Casey Crew");
  });

  it("opens a direct message of a business that is not the active one, and keeps that business while typing and sending", async () => {
    const { sent } = installService({ notification: { business_id: 3, peer_id: 9 } });
    renderChat(`?notificationId=${NOTIFICATION}`);
    const direct = await thread("Mara Quinn");
    expect(screen.getByRole("combobox", { name: "Workspace" })).toHaveDisplayValue("Canyon Remodeling");
    await userEvent.type(within(direct).getByRole("textbox", { name: "Message" }), "On my way{Enter}");
    await waitFor(() => expect(sent).toHaveLength(1));
    expect(new URLSearchParams(sent[0].query).get("business_id")).toBe("3");
    expect(sent[0].body.recipient_id).toBe(9);
    expect(screen.getByRole("combobox", { name: "Workspace" })).toHaveDisplayValue("Canyon Remodeling");
    expect(await thread("Mara Quinn")).toBeInTheDocument();
  });

  it("shows the active business's General with an alert for a refused notification", async () => {
    installService();
    renderChat(`?notificationId=${NOTIFICATION}`);
    expect(await screen.findByText("This Chat notification is not available for the signed-in account.")).toBeInTheDocument();
    await thread("General");
    expect(screen.getByRole("combobox", { name: "Workspace" })).toHaveDisplayValue("Summit Roofing");
  });

  it.each([
    ["7", true],
    ["0", false],
    ["abc", false],
  ])("legacyProjectId=%s shows the earlier project conversation: %s", async (value, shown) => {
    const { reads } = installService();
    renderChat(`?legacyProjectId=${value}`);
    await thread("General");
    const summary = screen.queryByText("Previous Project Conversation", { selector: "summary" });
    expect(summary !== null).toBe(shown);
    if (!summary) return;
    // The earlier thread is read once the disclosure is opened, not before.
    expect(reads.some((read) => read.startsWith("/field-forms/projects/"))).toBe(false);
    const details = summary.closest("details") as HTMLDetailsElement;
    details.open = true;
    fireEvent(details, new Event("toggle"));
    await waitFor(() => expect(reads).toContain("/field-forms/projects/7/messages?"));
  });
});
