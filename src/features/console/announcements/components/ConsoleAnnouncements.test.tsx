import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useAuthStore } from "@/lib/tokenStore";
import type { AnnouncementReceipt, ConsoleAnnouncement } from "@/features/console/api/consoleRecords";
import { customer, renderAt } from "@/features/console/testSupport";
import { ConsoleAnnouncements } from "./ConsoleAnnouncements";

const CUSTOMERS = [customer({ id: 1, name: "Acme Roofing" }), customer({ id: 2, name: "Peak Electric" })];

function announcement(id: number, fields: Partial<ConsoleAnnouncement> = {}): ConsoleAnnouncement {
  return {
    id,
    title: `Notice ${id}`,
    body: "Body",
    category: "account",
    created_at: "2026-03-05T15:05:09Z",
    audience: { target: "customers", customer_ids: [1] },
    recipients: 5,
    delivered: 2,
    read: 1,
    dismissed: 0,
    suppressed: 1,
    ...fields,
  };
}

interface Sent {
  method: string;
  path: string;
  body: unknown;
}

/** Answers by path and query (the history and the details are paged by offset). */
function fakeConsole(answer: (method: string, path: string, body: unknown) => [number, unknown] | undefined) {
  const sent: Sent[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const url = new URL(String(input));
    const path = `${url.pathname.replace(/^\/api\/v1/, "")}${url.search}`;
    const method = init.method ?? "GET";
    const body = typeof init.body === "string" ? JSON.parse(init.body) : undefined;
    sent.push({ method, path, body });
    const [status, json] = answer(method, path, body) ?? [404, { detail: "Not found" }];
    return new Response(status === 204 ? null : JSON.stringify(json), { status });
  });
  return sent;
}

beforeEach(() => useAuthStore.setState({ token: "token" }));
afterEach(() => vi.restoreAllMocks());

const posts = (sent: Sent[]) =>
  sent.filter((request) => request.method === "POST").map((request) => request.body as Record<string, unknown>);
/** Customers listed, an empty history, and every send answered with `sendAnswer`. */
function formService(sendAnswer?: [number, unknown]) {
  return fakeConsole((method, path) => {
    if (path === "/console/customers") return [200, CUSTOMERS];
    if (path.startsWith("/console/announcements?")) return [200, []];
    if (method === "POST") return sendAnswer;
  });
}

async function fill(user: ReturnType<typeof userEvent.setup>, name: string, text: string) {
  const field = screen.getByRole("textbox", { name });
  await user.clear(field);
  await user.click(field);
  await user.paste(text);
}

const historyReads = (sent: Sent[]) => sent.filter((request) => request.path === "/console/announcements?offset=0").length;

describe("ConsoleAnnouncements form", () => {
  it("reviews before sending; blank fields keep the button disabled and a change ends the review", async () => {
    const user = userEvent.setup({ delay: null });
    const sent = formService();
    renderAt("/console/announcements", <ConsoleAnnouncements />);
    const button = screen.getByRole("button", { name: "Review announcement" });
    await user.click(await screen.findByRole("checkbox", { name: "Acme Roofing · owner@acmeroofing.example" }));
    await fill(user, "Title", "   ");
    await fill(user, "Message", "Crews\nplease read");
    expect(button).toBeDisabled();
    await fill(user, "Title", " Storm prep");
    await user.click(button);
    expect(posts(sent)).toEqual([]);
    expect(button).toHaveTextContent("Confirm send");
    expect(screen.getByRole("status")).toHaveTextContent(
      "Ready to send “ Storm prep” as a optional notice to 1 selected customer(s). Confirm to save the announcement and recipient history.",
    );
    await user.selectOptions(screen.getByRole("combobox", { name: "Notice type" }), "security");
    expect(button).toHaveTextContent("Review announcement");
    expect(screen.queryByRole("status")).not.toBeInTheDocument();
  });

  it("keeps everything on a failed send, so confirming again resends the same submission", async () => {
    const user = userEvent.setup({ delay: null });
    const sent = formService([503, { detail: "Service unavailable." }]);
    renderAt("/console/announcements", <ConsoleAnnouncements />);
    const button = screen.getByRole("button", { name: "Review announcement" });
    await user.click(await screen.findByRole("checkbox", { name: /Acme Roofing/ }));
    await fill(user, "Title", " Storm prep");
    await fill(user, "Message", "Crews\nplease read");
    await user.click(button);
    await user.click(button);
    expect(await screen.findByRole("alert")).toHaveTextContent("Service unavailable.");
    expect(button).toHaveTextContent("Confirm send");
    expect(button).toBeEnabled();
    expect(screen.getByRole("textbox", { name: "Title" })).toHaveValue(" Storm prep");
    expect(screen.getByRole("textbox", { name: "Message" })).toHaveValue("Crews\nplease read");

    await user.click(button);
    await waitFor(() => expect(posts(sent)).toHaveLength(2));
    const [first, second] = posts(sent);
    expect(second).toEqual(first);
    expect(first).toMatchObject({
      title: " Storm prep",
      body: "Crews\nplease read",
      category: "optional",
      target: "customers",
      customer_ids: [1],
    });
    expect(first.submission_id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it("after a send, shows the saved line once the history was read again, empties title and message and starts a new submission", async () => {
    const user = userEvent.setup({ delay: null });
    const sent = formService([201, { id: 9 }]);
    renderAt("/console/announcements", <ConsoleAnnouncements />);
    await user.click(await screen.findByRole("checkbox", { name: /Acme Roofing/ }));
    await user.selectOptions(screen.getByRole("combobox", { name: "Notice type" }), "billing");
    await fill(user, "Title", "Invoices");
    await fill(user, "Message", "Ready");
    await user.click(screen.getByRole("button", { name: "Review announcement" }));
    const readsBefore = historyReads(sent);
    await user.click(screen.getByRole("button", { name: "Confirm send" }));
    expect(await screen.findByText("Announcement saved.")).toBeInTheDocument();
    expect(historyReads(sent)).toBeGreaterThan(readsBefore);
    expect(screen.getByRole("textbox", { name: "Title" })).toHaveValue("");
    expect(screen.getByRole("textbox", { name: "Message" })).toHaveValue("");
    expect(screen.getByRole("combobox", { name: "Notice type" })).toHaveValue("billing");
    expect(screen.getByRole("checkbox", { name: /Acme Roofing/ })).toBeChecked();

    await fill(user, "Title", "Next");
    expect(screen.queryByText("Announcement saved.")).not.toBeInTheDocument();
    await fill(user, "Message", "Body");
    await user.click(screen.getByRole("button", { name: "Review announcement" }));
    await user.click(screen.getByRole("button", { name: "Confirm send" }));
    await waitFor(() => expect(posts(sent)).toHaveLength(2));
    expect(posts(sent)[1].submission_id).not.toBe(posts(sent)[0].submission_id);
  });

  it("sends no chosen ids to all customers and shows the earlier ticks again on the way back", async () => {
    const user = userEvent.setup({ delay: null });
    const sent = formService([201, { id: 9 }]);
    renderAt("/console/announcements", <ConsoleAnnouncements />);
    await user.click(await screen.findByRole("checkbox", { name: /Peak Electric/ }));
    await user.click(screen.getByRole("radio", { name: "All customers" }));
    expect(screen.getByText("All existing customers with active users, including test accounts.")).toBeInTheDocument();
    await fill(user, "Title", "Maintenance");
    await user.keyboard("{Enter}");
    expect(screen.queryByRole("status")).not.toBeInTheDocument();
    await fill(user, "Message", "Tonight");
    // Enter in the title field submits once the button is enabled.
    await user.type(screen.getByRole("textbox", { name: "Title" }), "{Enter}");
    expect(screen.getByRole("status")).toHaveTextContent("as a optional notice to all customers.");
    await user.click(screen.getByRole("button", { name: "Confirm send" }));
    await waitFor(() => expect(posts(sent)).toHaveLength(1));
    expect(posts(sent)[0]).toMatchObject({ target: "all", customer_ids: [] });
    await user.click(screen.getByRole("radio", { name: "Selected customers" }));
    expect(screen.getByRole("checkbox", { name: /Peak Electric/ })).toBeChecked();
  });

  it("draws the customers a page at a time and sends every chosen one, drawn or not", async () => {
    const user = userEvent.setup({ delay: null });
    const many = Array.from({ length: 250 }, (_, index) => customer({ id: index + 1, name: `Customer ${index + 1}` }));
    const sent = fakeConsole((method, path) => {
      if (path === "/console/customers") return [200, many];
      if (path.startsWith("/console/announcements?")) return [200, []];
      if (method === "POST") return [201, { id: 9 }];
    });
    renderAt("/console/announcements", <ConsoleAnnouncements />);
    const choices = await screen.findByRole("group", { name: "Select one or more customers" });
    const drawn = () => [...choices.querySelectorAll("label")].map((label) => label.textContent);
    await within(choices).findByLabelText("Customer 1 · owner@customer1.example");
    expect(drawn()).toEqual(many.slice(0, 100).map((entry) => `${entry.name} · ${entry.email}`));

    await user.click(within(choices).getByLabelText(/^Customer 2 ·/));
    await user.click(within(choices).getByRole("button", { name: "Show more (100 of 250)" }));
    await user.click(within(choices).getByRole("button", { name: "Show more (200 of 250)" }));
    expect(drawn()).toHaveLength(250);
    expect(within(choices).queryByRole("button")).toBeNull();
    await user.click(within(choices).getByLabelText(/^Customer 250 ·/));

    // Back from "All customers" the first page is drawn again; the customer beyond it stays chosen.
    await user.click(screen.getByRole("radio", { name: "All customers" }));
    await user.click(screen.getByRole("radio", { name: "Selected customers" }));
    const again = screen.getByRole("group", { name: "Select one or more customers" });
    expect(again.querySelectorAll("label")).toHaveLength(100);
    expect(within(again).getByLabelText(/^Customer 2 ·/)).toBeChecked();
    await fill(user, "Title", "Roof season");
    await fill(user, "Message", "Book early");
    await user.click(screen.getByRole("button", { name: "Review announcement" }));
    expect(screen.getByRole("status")).toHaveTextContent("to 2 selected customer(s).");
    await user.click(screen.getByRole("button", { name: "Confirm send" }));
    await waitFor(() => expect(posts(sent)).toHaveLength(1));
    expect(posts(sent)[0]).toMatchObject({ target: "customers", customer_ids: [2, 250] });
  });

  it("shows a failed customer list among the errors and cannot send to selected customers then", async () => {
    const user = userEvent.setup({ delay: null });
    fakeConsole((_method, path) => {
      if (path === "/console/customers") return [403, { detail: "Only VELMORA operators can do this." }];
      if (path.startsWith("/console/announcements?")) return [403, { detail: "Only VELMORA operators can do this." }];
    });
    renderAt("/console/announcements", <ConsoleAnnouncements />);
    await fill(user, "Title", "T");
    await fill(user, "Message", "M");
    expect(await screen.findByRole("alert")).toHaveTextContent("Only VELMORA operators can do this.");
    expect(screen.getByRole("button", { name: "Review announcement" })).toBeDisabled();
    expect(screen.getAllByText("Only VELMORA operators can do this.")).toHaveLength(2);
  });
});

describe("ConsoleAnnouncements history", () => {
  it("pages by 100, shows the counts and the body as text with its line breaks, and pages each announcement's recipients", async () => {
    const user = userEvent.setup({ delay: null });
    const firstPage = Array.from({ length: 100 }, (_, index) => announcement(index + 1));
    firstPage[0] = announcement(1, { title: "Roof safety", body: "<b>Line one</b>\nLine two" });
    const receipts = (count: number, base = 0): AnnouncementReceipt[] =>
      Array.from({ length: count }, (_, index) => ({
        customer_id: 1,
        auth_user_id: `usr_${base + index}`,
        delivered_at: index === 0 ? "2026-03-05T15:06:00Z" : null,
        read_at: null,
        dismissed_at: null,
        suppressed: index === 1,
      }));
    const sent = fakeConsole((_method, path) => {
      if (path === "/console/customers") return [200, CUSTOMERS];
      if (path === "/console/announcements?offset=0") return [200, firstPage];
      if (path === "/console/announcements?offset=100") return [200, []];
      if (path === "/console/announcements/1/receipts?offset=0") return [200, receipts(100)];
      if (path === "/console/announcements/1/receipts?offset=100") return [200, receipts(3, 100)];
    });
    renderAt("/console/announcements", <ConsoleAnnouncements />);

    // Text queries: role queries over a hundred cards are slow in the test DOM.
    const card = (await screen.findByText("Roof safety")).closest("article") as HTMLElement;
    const body = within(card).getByText(/Line one/);
    expect(body.textContent).toBe("<b>Line one</b>\nLine two");
    expect(body.querySelector("b")).toBeNull();
    expect(body).toHaveClass("whitespace-pre-wrap");
    expect(within(card).getByText("Recipients: 5 · Delivered: 2 · Read: 1 · Dismissed: 0 · Opted out: 1")).toBeInTheDocument();
    expect(within(card).getByText(/ · account · customers$/)).toBeInTheDocument();

    await user.click(within(card).getByRole("button", { name: "Delivery details" }));
    expect(await within(card).findByText("Customer 1 · User usr_0 · Delivered")).toBeInTheDocument();
    expect(within(card).getByText("Customer 1 · User usr_1 · Opted out")).toBeInTheDocument();
    expect(within(card).getByText("Customer 1 · User usr_2 · Pending")).toBeInTheDocument();
    expect(within(card).queryByRole("button", { name: "Previous recipients" })).not.toBeInTheDocument();
    await user.click(within(card).getByRole("button", { name: "More recipients" }));
    expect(await within(card).findByText("Customer 1 · User usr_102 · Pending")).toBeInTheDocument();
    expect(within(card).queryByRole("button", { name: "More recipients" })).not.toBeInTheDocument();
    expect(within(card).getByRole("button", { name: "Previous recipients" })).toBeInTheDocument();

    // Closing and opening again starts on the first page of recipients.
    await user.click(within(card).getByRole("button", { name: "Delivery details" }));
    expect(within(card).queryByText(/Customer 1 · User/)).not.toBeInTheDocument();
    await user.click(within(card).getByRole("button", { name: "Delivery details" }));
    expect(await within(card).findByText("Customer 1 · User usr_0 · Delivered")).toBeInTheDocument();

    // A page of exactly 100 offers Next even when nothing follows.
    await user.click(screen.getByText("Next", { selector: "button" }));
    expect(await screen.findByText("No announcements sent.")).toBeInTheDocument();
    expect(screen.getByText("Previous", { selector: "button" })).toBeInTheDocument();
    expect(screen.queryByText("Next", { selector: "button" })).not.toBeInTheDocument();
    expect(sent.some((request) => request.path === "/console/announcements?offset=100")).toBe(true);
  });

  it("offers no Next under 100 announcements and shows a failed read in place of the list", async () => {
    let fail = false;
    fakeConsole((_method, path) => {
      if (path === "/console/customers") return [200, CUSTOMERS];
      if (path === "/console/announcements?offset=0")
        return fail
          ? [500, { detail: "History unavailable." }]
          : [200, Array.from({ length: 99 }, (_, index) => announcement(index + 1))];
    });
    const { client } = renderAt("/console/announcements", <ConsoleAnnouncements />);
    await screen.findByText("Notice 99");
    expect(document.querySelectorAll("article")).toHaveLength(99);
    expect(screen.queryByText("Next", { selector: "button" })).not.toBeInTheDocument();
    fail = true;
    await client.refetchQueries({ queryKey: ["console-announcements"] });
    expect(await screen.findByText("History unavailable.")).toBeInTheDocument();
    expect(document.querySelectorAll("article")).toHaveLength(0);
  });
});
