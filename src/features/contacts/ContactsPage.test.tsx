import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useAuthStore } from "@/lib/tokenStore";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import type { Contact } from "./api/contactsApi";
import { ContactsPage } from "./ContactsPage";
import { makeContact } from "./testContacts";
import * as listing from "./lib/listedContacts";

vi.mock("./lib/listedContacts", async (importOriginal) => {
  const actual = await importOriginal<typeof import("./lib/listedContacts")>();
  return { ...actual, listedContacts: vi.fn(actual.listedContacts) };
});

const SUMMIT = { id: 2, name: "Summit Roofing Co.", color: "#2f6f9f" };
const CANYON = { id: 3, name: "Canyon Remodeling", color: "#b5652b" };
const business = (fields: object) => ({
  icon: "",
  logo_url: null,
  timezone: "America/Denver",
  work_days: [1, 2, 3, 4, 5],
  hours_per_workday: 8,
  ...fields,
});
const BUSINESSES = {
  businesses: [
    business({ id: 1, name: "Personal", color: "#28534f", is_personal: true }),
    business({ ...SUMMIT, is_personal: false }),
    business({ ...CANYON, is_personal: false }),
  ],
  active_business_id: 2,
  primary_business_id: 2,
};

const contact = makeContact;

let contacts: Contact[];
let routes: Record<string, Handler>;
let requests: Array<{ key: string; search: string; body?: unknown }>;

beforeEach(() => {
  contacts = [
    contact(1, "Smith, John", {
      company: "Pine Supply",
      email: "john@pine.test",
      phone: "555-0101",
      businesses: [SUMMIT, CANYON],
      website: "pine.example",
      address: "1 Main St\nDenver",
    }),
    contact(2, "Émile Zola", { contact_type: "vendor", notes: "Line one\nLine two" }),
    contact(3, "Mary Ortiz", { contact_type: "lead", businesses: [CANYON] }),
    contact(4, "Old Friend", { archived_at: "2026-11-02T15:00:00Z" }),
  ];
  requests = [];
  routes = {
    "GET /businesses": () => json(200, BUSINESSES),
    "GET /personal-workspace": () => json(200, { name: "Home Jobs", color: "#112233" }),
    "GET /contacts": () => json(200, contacts),
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: string, init: RequestInit) => {
      const key = routeKey(input, init).replace(/\/contacts\/\d+/, "/contacts/:id");
      requests.push({ key, search: new URL(input).search, body: init.body ? JSON.parse(String(init.body)) : undefined });
      const handler = routes[key];
      return handler ? handler(init) : json(404, { detail: "Not found" });
    }),
  );
  useAuthStore.setState({ token: "token-ann" });
});
afterEach(() => vi.unstubAllGlobals());

function renderPage() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <ContactsPage />
    </QueryClientProvider>,
  );
  return { client, user: userEvent.setup() };
}

const card = (name: string) => screen.getByRole("article", { name });
const listedNames = () => screen.queryAllByRole("article").map((article) => article.getAttribute("aria-label"));
const figure = (label: string) => screen.getByLabelText(new RegExp(`^${label}: `)).getAttribute("aria-label");
const newForm = () => screen.getByRole("form", { name: "New contact" });
const contactPosts = () => requests.filter((request) => request.key !== "GET /contacts" && request.key.includes("/contacts"));

describe("ContactsPage", () => {
  it("lists the active contacts with their figures, chips and details, the website as text", async () => {
    const { user } = renderPage();
    expect(screen.getByText("Loading contacts")).toBeInTheDocument();
    await screen.findByRole("article", { name: "Smith, John" });
    expect(listedNames()).toEqual(["Smith, John", "Émile Zola", "Mary Ortiz"]);
    expect(figure("Contacts")).toBe("Contacts: 3");
    expect(figure("Workspace Links")).toBe("Workspace Links: 3");

    const smith = within(card("Smith, John"));
    expect(smith.getByText("Customer")).toBeInTheDocument();
    expect(smith.getByText("Pine Supply")).toBeInTheDocument();
    expect(smith.getByText("Summit Roofing Co.")).toBeInTheDocument();
    expect(within(card("Émile Zola")).getByText("No company")).toBeInTheDocument();
    expect(within(card("Émile Zola")).getByText("No email")).toBeInTheDocument();
    expect(within(card("Émile Zola")).getByText("Personal")).toBeInTheDocument();

    await user.click(smith.getByRole("button", { name: "View contact detail" }));
    expect(smith.getByText("pine.example")).toBeInTheDocument();
    expect(smith.queryByRole("link")).toBeNull();
    expect(smith.getAllByText("Not recorded")).toHaveLength(2);
    await user.click(within(card("Mary Ortiz")).getByRole("button", { name: "View contact detail" }));
    expect(smith.getByRole("button", { name: "View contact detail" })).toBeInTheDocument();
    expect(within(card("Mary Ortiz")).getByRole("button", { name: "Hide contact detail" })).toBeInTheDocument();
  });

  it("filters by letter on the loaded list, and a new search text asks the service and returns the bar to All", async () => {
    const { user } = renderPage();
    await screen.findByRole("article", { name: "Mary Ortiz" });
    const bar = screen.getByRole("group", { name: "Filter contacts by name" });
    expect(within(bar).getAllByRole("button")).toHaveLength(27);

    await user.click(within(bar).getByRole("button", { name: "Names starting with J" }));
    expect(listedNames()).toEqual(["Smith, John"]);
    await user.click(within(bar).getByRole("button", { name: "Names starting with E" }));
    expect(listedNames()).toEqual(["Émile Zola"]);
    await user.click(within(bar).getByRole("button", { name: "Names starting with M" }));
    expect(within(bar).getByRole("button", { name: "Names starting with M" })).toHaveAttribute("aria-pressed", "true");
    expect(requests.filter((request) => request.key === "GET /contacts")).toHaveLength(1);

    await user.type(screen.getByRole("searchbox", { name: "Search contacts" }), "zo");
    expect(within(bar).getByRole("button", { name: "All Names" })).toHaveAttribute("aria-pressed", "true");
    await waitFor(() => expect(requests.map((request) => request.search)).toContain("?search=zo"));
    expect(requests.filter((request) => request.key === "GET /contacts").map((request) => request.search)).toEqual([
      "",
      "?search=z",
      "?search=zo",
    ]);

    await user.selectOptions(screen.getByRole("combobox", { name: "Filter by type" }), "vendor");
    await waitFor(() => expect(requests.at(-1)?.search).toBe("?search=zo&contact_type=vendor"));
  });

  it("sends nothing for a blank name, keeps the form and shows the message when a create fails, and starts over after one succeeds", async () => {
    routes["POST /contacts"] = () =>
      json(422, {
        detail: [{ loc: ["body", "business_ids"], type: "value_error", msg: "Value error, Choose only your own businesses" }],
      });
    const { user } = renderPage();
    await screen.findByRole("article", { name: "Mary Ortiz" });
    const form = within(newForm());
    const create = form.getByRole("button", { name: "Create Contact" });

    await user.type(form.getByRole("textbox", { name: "Name" }), "   ");
    expect(create).toBeDisabled();
    await user.clear(form.getByRole("textbox", { name: "Name" }));
    await user.type(form.getByRole("textbox", { name: "Name" }), "  Nia Park ");
    await user.selectOptions(form.getByRole("combobox", { name: "Contact type" }), "subcontractor");
    await user.type(form.getByRole("textbox", { name: "Email" }), "nia@example.com");
    const workspaces = within(form.getByRole("group", { name: "Contact Workspace" }));
    expect(workspaces.getByRole("button", { name: "Home Jobs" })).toHaveAttribute("aria-pressed", "true");
    await user.click(workspaces.getByRole("button", { name: "Summit Roofing Co." }));
    await user.click(workspaces.getByRole("button", { name: "Canyon Remodeling" }));
    expect(workspaces.getByRole("button", { name: "Home Jobs" })).toHaveAttribute("aria-pressed", "false");
    await user.click(create);

    expect(await form.findByRole("alert")).toHaveTextContent("Business Ids: Choose only your own businesses");
    expect(form.getByRole("textbox", { name: "Name" })).toHaveValue("  Nia Park ");
    expect(contactPosts().map((request) => request.body)).toEqual([
      {
        name: "Nia Park",
        contact_type: "subcontractor",
        phone: null,
        email: "nia@example.com",
        company: null,
        role: null,
        address: null,
        website: null,
        notes: null,
        business_ids: [2, 3],
      },
    ]);

    routes["POST /contacts"] = () => {
      contacts = [...contacts, contact(9, "Nia Park", { businesses: [SUMMIT, CANYON] })];
      return json(201, contacts.at(-1));
    };
    await user.click(create);
    await screen.findByRole("article", { name: "Nia Park" });
    expect(form.getByRole("textbox", { name: "Name" })).toHaveValue("");
    expect(form.queryByRole("alert")).toBeNull();
    expect(figure("Workspace Links")).toBe("Workspace Links: 5");
  });

  it("edits in place from the stored contact, shows a refused save beside the card, and closes after a saved one", async () => {
    routes["PATCH /contacts/:id"] = () => json(500, { detail: "The contact could not be saved right now." });
    const { user } = renderPage();
    await user.click(
      within(await screen.findByRole("article", { name: "Émile Zola" })).getByRole("button", { name: "Edit contact" }),
    );
    const editor = within(card("Émile Zola"));
    const workspaces = within(editor.getByRole("group", { name: "Contact Workspace" }));
    expect(workspaces.getByRole("button", { name: "Home Jobs" })).toHaveAttribute("aria-pressed", "true");
    expect(editor.getByRole("textbox", { name: "Notes" })).toHaveAttribute("maxlength", "8000");
    expect(editor.getByRole("textbox", { name: "Notes" })).toHaveValue("Line one\nLine two");

    await user.clear(editor.getByRole("textbox", { name: "Name" }));
    await user.type(editor.getByRole("textbox", { name: "Name" }), "  ");
    await user.click(editor.getByRole("button", { name: "Save contact" }));
    expect(contactPosts()).toEqual([]);

    await user.clear(editor.getByRole("textbox", { name: "Name" }));
    await user.type(editor.getByRole("textbox", { name: "Name" }), "Emile Zola");
    await user.click(workspaces.getByRole("button", { name: "Canyon Remodeling" }));
    await user.click(editor.getByRole("button", { name: "Save contact" }));
    expect(await editor.findByRole("alert")).toHaveTextContent("The contact could not be saved right now.");
    expect(editor.getByRole("textbox", { name: "Name" })).toHaveValue("Emile Zola");
    expect(contactPosts().at(-1)?.body).toMatchObject({
      name: "Emile Zola",
      contact_type: "vendor",
      notes: "Line one\nLine two",
      business_ids: [3],
    });

    routes["PATCH /contacts/:id"] = () => {
      contacts = contacts.map((entry) => (entry.id === 2 ? { ...entry, name: "Emile Zola", businesses: [CANYON] } : entry));
      return json(200, contacts[1]);
    };
    await user.click(editor.getByRole("button", { name: "Save contact" }));
    const saved = within(await screen.findByRole("article", { name: "Emile Zola" }));
    expect(saved.getByRole("button", { name: "Edit contact" })).toBeInTheDocument();
    expect(saved.getByText("Canyon Remodeling")).toBeInTheDocument();

    await user.click(saved.getByRole("button", { name: "Edit contact" }));
    await user.type(within(card("Emile Zola")).getByRole("textbox", { name: "Company" }), "Dropped");
    await user.click(within(card("Emile Zola")).getByRole("button", { name: "Cancel edit" }));
    await user.click(within(card("Emile Zola")).getByRole("button", { name: "Edit contact" }));
    expect(within(card("Emile Zola")).getByRole("textbox", { name: "Company" })).toHaveValue("");
  });

  it("asks before deleting, brings the contact back with the message when the delete fails, and removes it when it succeeds", async () => {
    routes["DELETE /contacts/:id"] = () => json(500, { detail: "Deleting is paused." });
    const { user } = renderPage();
    await user.click(
      within(await screen.findByRole("article", { name: "Mary Ortiz" })).getByRole("button", { name: "Delete contact" }),
    );
    const question = within(screen.getByRole("alertdialog", { name: "Delete Mary Ortiz?" }));
    expect(
      question.getByText("This permanently removes the contact and its business links. This action cannot be undone."),
    ).toBeInTheDocument();
    await user.click(question.getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(contactPosts()).toEqual([]);

    await user.click(within(card("Mary Ortiz")).getByRole("button", { name: "Delete contact" }));
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Delete Contact" }));
    expect(await within(screen.getByRole("alertdialog")).findByRole("alert")).toHaveTextContent("Deleting is paused.");
    expect(listedNames()).toContain("Mary Ortiz");

    routes["DELETE /contacts/:id"] = () => {
      contacts = contacts.filter((entry) => entry.id !== 3);
      return new Response(null, { status: 204 });
    };
    await user.click(within(screen.getByRole("alertdialog")).getByRole("button", { name: "Delete Contact" }));
    await waitFor(() => expect(screen.queryByRole("alertdialog")).toBeNull());
    expect(listedNames()).toEqual(["Smith, John", "Émile Zola"]);
    expect(screen.queryByRole("alert")).toBeNull();
    expect(contactPosts().map((request) => request.key)).toEqual(["DELETE /contacts/:id", "DELETE /contacts/:id"]);
  });

  it("shows archived contacts without the new-contact form and restores one back into the Active view", async () => {
    routes["POST /contacts/:id/restore"] = () => json(500, { detail: "Restore failed on the service." });
    const { user } = renderPage();
    await screen.findByRole("article", { name: "Mary Ortiz" });
    await user.click(screen.getByRole("button", { name: "Archived" }));
    await screen.findByRole("article", { name: "Old Friend" });
    expect(requests.at(-1)?.search).toBe("?include_archived=true");
    expect(listedNames()).toEqual(["Old Friend"]);
    expect(screen.queryByRole("form", { name: "New contact" })).toBeNull();
    await user.click(screen.getByRole("button", { name: "Names starting with Z" }));
    expect(screen.getByText("No archived contacts found")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "All Names" }));

    await user.click(within(card("Old Friend")).getByRole("button", { name: "Restore" }));
    expect(await within(card("Old Friend")).findByRole("alert")).toHaveTextContent("Restore failed on the service.");

    routes["POST /contacts/:id/restore"] = () => {
      contacts = contacts.map((entry) => (entry.id === 4 ? { ...entry, archived_at: null } : entry));
      return json(200, contacts[3]);
    };
    await user.click(within(card("Old Friend")).getByRole("button", { name: "Restore" }));
    await screen.findByRole("form", { name: "New contact" });
    expect(screen.getByRole("button", { name: "Active" })).toHaveAttribute("aria-pressed", "true");
    await waitFor(() => expect(listedNames()).toContain("Old Friend"));
  });

  it("shows the held list again on a later visit without sorting it out anew", async () => {
    const client = new QueryClient({ defaultOptions: { queries: { retry: false, staleTime: Infinity } } });
    const page = (
      <QueryClientProvider client={client}>
        <ContactsPage />
      </QueryClientProvider>
    );
    const first = render(page);
    await screen.findByRole("article", { name: "Smith, John" });
    const calls = vi.mocked(listing.listedContacts).mock.calls.length;
    first.unmount();
    render(page);
    expect(await screen.findByRole("article", { name: "Smith, John" })).toBeInTheDocument();
    expect(listedNames()).toEqual(["Smith, John", "Émile Zola", "Mary Ortiz"]);
    expect(vi.mocked(listing.listedContacts).mock.calls.length).toBe(calls);
  });

  it("says when the list could not load", async () => {
    routes["GET /contacts"] = () => json(500, { detail: "down" });
    renderPage();
    expect(await screen.findByText("Contacts could not load.")).toBeInTheDocument();
    expect(screen.getByText("No contacts found")).toBeInTheDocument();
  });
});
