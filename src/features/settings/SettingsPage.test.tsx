import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { MemoryRouter, useNavigate } from "react-router";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import type { CurrentUser } from "@/lib/currentUser";
import { SettingsPage } from "./SettingsPage";

const EVERYONE = ["Account", "Appearance", "Version", "Support", "Businesses", "Password", "Navigation", "Leave a Review"];
const ORDER = [
  "Account",
  "Appearance",
  "Version",
  "Support",
  "Businesses",
  "Workers’ Comp Class Codes",
  "Password",
  "Navigation",
  "Export Your Data",
  "Leave a Review",
  "Deleted Businesses",
  "Delete Account",
];
const ADMIN_ONLY = ["Deleted Businesses"];
const OWNER_ONLY = ["Workers’ Comp Class Codes", "Export Your Data", "Delete Account"];
const inOrder = (titles: string[]) => ORDER.filter((title) => titles.includes(title));

const user = (fields: Partial<CurrentUser>): CurrentUser => ({
  id: 1,
  email: "dana@example.com",
  full_name: "Dana Demo",
  role: "member",
  is_owner: false,
  must_change_password: false,
  legal_acceptance_required: false,
  profile_photo_url: null,
  ...fields,
});

let routes: Record<string, Handler>;

/** Links followed from within the application while the page stays open. */
function FollowLinks({ targets }: { targets: string[] }) {
  const navigate = useNavigate();
  return targets.map((target) => (
    <button key={target} type="button" onClick={() => void navigate(target)}>
      Follow {target}
    </button>
  ));
}

function renderPage(me: Handler, links: string[] = []) {
  routes = {
    "GET /auth/me": me,
    "GET /personal-workspace": () => json(200, { name: "Personal", color: "#28534f" }),
    "GET /settings/appearance": () => json(200, { appearance: "dark" }),
  };
  vi.stubGlobal(
    "fetch",
    vi.fn(
      async (input: RequestInfo | URL, init: RequestInit = {}) =>
        routes[routeKey(input, init)]?.(init) ?? json(404, { detail: "Not found" }),
    ),
  );
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={[`/app/settings${window.location.hash}`]}>
        <SettingsPage />
        <FollowLinks targets={links} />
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

const sectionTitles = () => screen.getAllByRole("heading", { level: 2 }).map((heading) => heading.textContent);

beforeEach(() => useAuthStore.setState({ token: "token-dana" }));
afterEach(() => {
  vi.unstubAllGlobals();
  delete (Element.prototype as Partial<Element>).scrollIntoView;
  window.history.replaceState(null, "", "/");
});

describe("SettingsPage", () => {
  it.each([
    ["an employee", user({}), EVERYONE],
    ["an administrator", user({ role: "admin" }), [...EVERYONE, ...ADMIN_ONLY]],
    ["an owner who is not an administrator", user({ is_owner: true }), [...EVERYONE, ...OWNER_ONLY]],
    ["an owner-administrator", user({ role: "admin", is_owner: true }), ORDER],
  ])("shows %s their sections in page order", async (_who, me, titles) => {
    renderPage(() => json(200, me));
    expect(await screen.findByText("dana@example.com")).toBeInTheDocument();
    expect(sectionTitles()).toEqual(inOrder(titles));
    const sentence = screen.queryByText("Business access is managed by your Owner or Administrator.");
    expect(Boolean(sentence)).toBe(me.role !== "admin");
  });

  it("shows only the sections for everyone while the user loads and after the read fails", async () => {
    renderPage(() => new Promise(() => undefined));
    expect(screen.getByRole("heading", { level: 1, name: "Velmora Settings" })).toBeInTheDocument();
    expect(sectionTitles()).toEqual(EVERYONE);
    expect(screen.getByText("Loading")).toBeInTheDocument();
    document.body.innerHTML = "";
    renderPage(() => json(500, { detail: "Down" }));
    expect(await screen.findByText("Business access is managed by your Owner or Administrator.")).toBeInTheDocument();
    expect(sectionTitles()).toEqual(EVERYONE);
  });

  it("opens the review section at first drawing only for #leave-a-review, and every other section starts closed", async () => {
    for (const [hash, reviewOpen] of [
      ["#leave-a-review", true],
      ["#businesses", false],
      ["", false],
    ] as const) {
      window.history.replaceState(null, "", `/app/settings${hash}`);
      const scroll = vi.fn();
      Element.prototype.scrollIntoView = scroll;
      renderPage(() => json(200, user({ role: "admin", is_owner: true })));
      await screen.findByText("dana@example.com");
      const open = [...document.querySelectorAll("details[open] h2")].map((heading) => heading.textContent);
      expect(open).toEqual(reviewOpen ? ["Leave a Review"] : []);
      if (hash) expect(scroll).toHaveBeenCalled();
      const anchor = hash ? document.getElementById(hash.slice(1)) : null;
      if (anchor) expect(within(anchor).getAllByRole("heading", { level: 2 }).length).toBe(1);
      document.body.innerHTML = "";
    }
  });

  it("follows a change of the hash while open: the review section opens again and keeps what was typed", async () => {
    const scroll = vi.fn();
    Element.prototype.scrollIntoView = scroll;
    const review = "/app/settings#leave-a-review";
    renderPage(() => json(200, user({})), [review, "/app/settings#businesses"]);
    await screen.findByText("dana@example.com");
    const section = () => document.querySelector<HTMLDetailsElement>("#leave-a-review details")!;
    expect(section().open).toBe(false);
    const clicks = userEvent.setup();

    await clicks.click(screen.getByRole("button", { name: "Follow /app/settings#businesses" }));
    expect(section().open).toBe(false);
    expect(scroll).toHaveBeenCalledTimes(1);

    await clicks.click(screen.getByRole("button", { name: `Follow ${review}` }));
    expect(section().open).toBe(true);
    expect(scroll).toHaveBeenCalledTimes(2);
    await clicks.type(within(section()).getByLabelText("Your review"), "Crews see the week at a glance.");

    // Folded by hand, then the same link again: open again, with the text still there.
    section().open = false;
    await clicks.click(screen.getByRole("button", { name: `Follow ${review}` }));
    expect(section().open).toBe(true);
    expect(scroll).toHaveBeenCalledTimes(3);
    expect(within(section()).getByLabelText("Your review")).toHaveValue("Crews see the week at a glance.");
  });
});
