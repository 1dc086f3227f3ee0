import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json, routeKey, type Handler } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import type { Business } from "@/records/businesses";
import { BusinessManager } from "./BusinessManager";
import { DeletedBusinesses } from "./DeletedBusinesses";

const business = (id: number, name: string, fields: Partial<Business> = {}): Business => ({
  id,
  name,
  icon: name.slice(0, 2).toUpperCase(),
  color: "#2f6f9f",
  logo_url: null,
  timezone: "America/Denver",
  work_days: [1, 2, 3, 4, 5],
  hours_per_workday: 8,
  workers_comp_tracking_enabled: false,
  is_personal: false,
  apple_calendar_id: null,
  apple_calendar_name: null,
  lead_calendar_sync_state: null,
  ...fields,
});

let routes: Record<string, Handler>;
let sent: Array<{ key: string; body: unknown }>;

function renderWith(ui: React.ReactNode, extra: Record<string, Handler> = {}) {
  routes = {
    "GET /businesses": () =>
      json(200, {
        businesses: [
          business(1, "Personal", { is_personal: true }),
          business(2, "Summit Roofing"),
          business(3, "Canyon Remodeling", { work_days: [] }),
        ],
        active_business_id: 2,
        primary_business_id: 2,
      }),
    ...extra,
  };
  sent = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
      const key = routeKey(input, init);
      if (init.method && init.method !== "GET") sent.push({ key, body: init.body ? JSON.parse(String(init.body)) : undefined });
      return (await routes[key]?.(init)) ?? json(404, { detail: "Not Found" });
    }),
  );
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(<QueryClientProvider client={client}>{ui}</QueryClientProvider>);
  return client;
}

beforeEach(() => {
  useAuthStore.setState({ token: "token-avery" });
  // A short zone list keeps the forms small: the full one is some four hundred options.
  vi.spyOn(Intl, "supportedValuesOf").mockReturnValue(["America/Chicago", "America/Denver", "America/Phoenix"]);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const card = (name: string) => screen.getByRole("article", { name });

describe("BusinessManager", () => {
  async function openCreateForm() {
    const user = userEvent.setup({ delay: null });
    await screen.findByRole("article", { name: "Summit Roofing" });
    await user.click(screen.getByText("Create a new business"));
    const name = await screen.findByLabelText("Business Name");
    return { user, name, create: screen.getByRole("button", { name: "Create business" }) };
  }

  it("creates from trimmed values with initials from the name, then starts a fresh form", async () => {
    renderWith(<BusinessManager />, { "POST /businesses": () => json(201, { id: 9 }) });
    const { user, name, create } = await openCreateForm();
    expect(create).toBeDisabled();
    await user.click(name);
    await user.paste("  Blue Ridge Roofing ");
    const hours = screen.getByLabelText("Hours Per Workday");
    await user.clear(hours);
    await user.paste("7.5");
    await user.click(screen.getByLabelText("Saturday"));
    await user.click(screen.getByLabelText("Monday"));

    await user.click(create);
    await waitFor(() => expect(name).toHaveValue(""));
    expect(sent).toEqual([
      {
        key: "POST /businesses",
        body: expect.objectContaining({
          name: "Blue Ridge Roofing",
          icon: "BR",
          logo_url: null,
          work_days: [2, 3, 4, 5, 6],
          hours_per_workday: 7.5,
        }),
      },
    ]);
    expect(screen.getByText("Create a new business").closest("details")).toHaveAttribute("open");
  });

  it("keeps the create button disabled for invalid hours and without a work day", async () => {
    renderWith(<BusinessManager />);
    const { user, name, create } = await openCreateForm();
    await user.click(name);
    await user.paste("Acme");
    expect(create).toBeEnabled();
    const hours = screen.getByLabelText("Hours Per Workday");
    for (const [text, enabled] of [
      ["7.3", false],
      ["", false],
      ["24", true],
    ] as const) {
      await user.clear(hours);
      if (text) await user.paste(text);
      expect(create.hasAttribute("disabled"), `hours ${JSON.stringify(text)}`).toBe(!enabled);
    }
    for (const day of ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday"]) await user.click(screen.getByLabelText(day));
    expect(screen.getByRole("alert")).toHaveTextContent("Select at least one work day.");
    expect(create).toBeDisabled();
  });

  it("keeps the typed values and the message when a creation is refused", async () => {
    const user = userEvent.setup({ delay: null });
    renderWith(<BusinessManager />, { "POST /businesses": () => json(500, {}) });
    await screen.findByRole("article", { name: "Summit Roofing" });
    await user.click(screen.getByText("Create a new business"));
    await screen.findByLabelText("Business Name");
    await user.type(screen.getByLabelText("Business Name"), "Ridge Electric");
    await user.click(screen.getByRole("button", { name: "Create business" }));
    expect(await screen.findByText("Business settings could not be saved. Please try again.")).toBeInTheDocument();
    expect(screen.getByLabelText("Business Name")).toHaveValue("Ridge Electric");
  });

  it("shows the cards with their state, and activates on a click of the upper part, the active card too", async () => {
    const user = userEvent.setup({ delay: null });
    renderWith(<BusinessManager />, {
      "POST /businesses/2/activate": () => json(200, {}),
      "POST /businesses/3/activate": () => json(200, {}),
    });
    const summit = await screen.findByRole("article", { name: "Summit Roofing" });
    expect(summit).toHaveTextContent("Active workspace");
    expect(card("Canyon Remodeling")).toHaveTextContent("Click to activate");
    expect(card("Canyon Remodeling")).toHaveTextContent("Work Days: Monday, Tuesday, Wednesday, Thursday, Friday");
    expect(within(card("Personal")).getByRole("button", { name: "Delete business" })).toBeDisabled();
    await user.click(within(card("Canyon Remodeling")).getByText("Click to activate"));
    await user.click(within(summit).getByText("Active workspace"));
    await waitFor(() =>
      expect(sent.map((entry) => entry.key)).toEqual(["POST /businesses/3/activate", "POST /businesses/2/activate"]),
    );
  });

  it("says why an activation failed and leaves the active workspace as it was", async () => {
    const user = userEvent.setup({ delay: null });
    renderWith(<BusinessManager />, {
      "POST /businesses/3/activate": () => json(409, { detail: "This business is suspended." }),
    });
    await user.click(within(await screen.findByRole("article", { name: "Canyon Remodeling" })).getByText("Click to activate"));
    expect(await screen.findByRole("alert")).toHaveTextContent("This business is suspended.");
    expect(card("Summit Roofing")).toHaveTextContent("Active workspace");
  });

  it("returns an edit to view mode at once and, when it is refused, back to edit mode with what was typed and why", async () => {
    const user = userEvent.setup({ delay: null });
    let answer: (response: Response) => void = () => undefined;
    renderWith(<BusinessManager />, { "PATCH /businesses/3": () => new Promise<Response>((resolve) => (answer = resolve)) });
    await screen.findByRole("article", { name: "Canyon Remodeling" });
    await user.click(within(card("Canyon Remodeling")).getByRole("button", { name: "Edit business" }));
    const name = within(card("Canyon Remodeling")).getByLabelText("Business Name");
    expect(name).toHaveFocus();
    await user.clear(name);
    await user.type(name, "Canyon Builders");
    const initials = within(card("Canyon Remodeling")).getByLabelText("Business Initials");
    await user.clear(initials);
    await user.type(initials, "cbx");
    expect(initials).toHaveValue("CBX");
    await user.click(within(card("Canyon Remodeling")).getByLabelText("Saturday"));
    await user.click(within(card("Canyon Remodeling")).getByRole("button", { name: "Save business" }));

    expect(within(card("Canyon Remodeling")).queryByLabelText("Business Name")).toBeNull();
    expect(sent).toEqual([
      {
        key: "PATCH /businesses/3",
        body: expect.objectContaining({ name: "Canyon Builders", icon: "CBX", work_days: [1, 2, 3, 4, 5, 6] }),
      },
    ]);

    answer(json(403, { detail: "Only an administrator can change the workspace’s businesses." }));
    const reopened = await within(card("Canyon Remodeling")).findByLabelText("Business Name");
    expect(reopened).toHaveValue("Canyon Builders");
    expect(within(card("Canyon Remodeling")).getByLabelText("Business Initials")).toHaveValue("CBX");
    expect(within(card("Canyon Remodeling")).getByLabelText("Saturday")).toBeChecked();
    expect(within(card("Canyon Remodeling")).getByRole("alert")).toHaveTextContent(
      "Only an administrator can change the workspace’s businesses.",
    );
    expect(screen.getByText("Business settings could not be saved. Please try again.")).toBeInTheDocument();

    await user.click(within(card("Canyon Remodeling")).getByRole("button", { name: "Cancel edit" }));
    await user.click(within(card("Canyon Remodeling")).getByRole("button", { name: "Edit business" }));
    expect(within(card("Canyon Remodeling")).getByLabelText("Business Name")).toHaveValue("Canyon Remodeling");
    expect(sent).toHaveLength(1);
  });

  it("sends nothing for an edit with a blank name and keeps the form open", async () => {
    const user = userEvent.setup({ delay: null });
    renderWith(<BusinessManager />);
    await screen.findByRole("article", { name: "Summit Roofing" });
    await user.click(within(card("Summit Roofing")).getByRole("button", { name: "Edit business" }));
    await user.clear(within(card("Summit Roofing")).getByLabelText("Business Name"));
    await user.click(within(card("Summit Roofing")).getByRole("button", { name: "Save business" }));
    expect(within(card("Summit Roofing")).getByLabelText("Business Name")).toBeInTheDocument();
    expect(sent).toEqual([]);
  });

  it("keeps the deletion dialog open with the service's explanation, and closes it on success", async () => {
    const user = userEvent.setup({ delay: null });
    let refuse = true;
    renderWith(<BusinessManager />, {
      "DELETE /businesses/3": () =>
        refuse
          ? json(409, { detail: "Canyon Remodeling cannot be deleted while it has open records." })
          : new Response(null, { status: 204 }),
    });
    await screen.findByRole("article", { name: "Canyon Remodeling" });
    await user.click(within(card("Canyon Remodeling")).getByRole("button", { name: "Delete business" }));
    const dialog = screen.getByRole("dialog", { name: "Delete Canyon Remodeling?" });
    await user.click(within(dialog).getByRole("button", { name: "Delete Business" }));
    expect(await within(dialog).findByRole("alert")).toHaveTextContent(
      "Canyon Remodeling cannot be deleted while it has open records.",
    );
    refuse = false;
    await user.click(within(dialog).getByRole("button", { name: "Delete Business" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });
});

describe("DeletedBusinesses", () => {
  it("restores a business and reads every cached query again", async () => {
    const user = userEvent.setup({ delay: null });
    let restored = false;
    const client = renderWith(<DeletedBusinesses />, {
      "GET /businesses/deleted": () => json(200, restored ? [] : [business(5, "Old Branch")]),
      "POST /businesses/5/restore": () => {
        restored = true;
        return json(200, {});
      },
    });
    client.setQueryData(["equipment", "list"], ["cached"]);
    await user.click(await screen.findByRole("button", { name: "Restore Old Branch" }));
    expect(await screen.findByText("No deleted businesses.")).toBeInTheDocument();
    expect(client.getQueryState(["equipment", "list"])?.isInvalidated).toBe(true);
  });

  it("shows a refused restore's message", async () => {
    const user = userEvent.setup({ delay: null });
    renderWith(<DeletedBusinesses />, {
      "GET /businesses/deleted": () => json(200, [business(5, "Old Branch")]),
      "POST /businesses/5/restore": () => json(404, { detail: "Business not found." }),
    });
    await user.click(await screen.findByRole("button", { name: "Restore Old Branch" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Business not found.");
  });
});
