import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json } from "@/test/fakeApi";
import type { TimelineEvent } from "./api/timelineApi";
import { TimelinePage } from "./TimelinePage";

const BUSINESSES = {
  businesses: [
    { id: 2, name: "North Shop", icon: "NS", color: "#2f6f9f", is_personal: false },
    { id: 7, name: "Lake Shop", icon: "LS", color: "#b5652b", is_personal: false },
  ],
  primary_business_id: 2,
  active_business_id: 2,
};

/** 120 events, one per hour back from now, every fourth a note on a contact of business 7. */
function history(): TimelineEvent[] {
  const now = Date.now();
  return Array.from({ length: 120 }, (_, index) => {
    const note = index % 4 === 0;
    return {
      id: 1000 - index,
      object_type: note ? "contact" : "project",
      object_id: note ? 5 : 1,
      object_title: note ? "Ann Lee" : "Deck",
      event_type: index === 1 ? "delete" : note ? "note" : "update",
      category: note ? "notes" : "project_events",
      // The two newest stay today even when the test runs just after midnight.
      occurred_at: new Date(now - index * (index < 2 ? 1 : 3_600_000)).toISOString(),
      author_name: note ? "Dana Demo" : null,
      summary: note ? `Note on Contact ${index}` : `Project updated ${index}`,
      note: note ? `<i>first</i>\nsecond ${index}` : null,
      event_metadata: note ? { business_id: 7 } : {},
    };
  });
}

function renderPage({ failNote = false, failPageAt = -1 } = {}) {
  const events = history();
  const requests: string[] = [];
  const notes: unknown[] = [];
  vi.spyOn(window, "fetch").mockImplementation(async (input, init = {}) => {
    const url = new URL(String(input));
    const path = url.pathname.replace(/^\/api\/v1/, "");
    if (path === "/businesses") return json(200, BUSINESSES);
    if (path === "/timeline/notes") {
      notes.push(JSON.parse(String(init.body)));
      return failNote ? json(422, { detail: "Contact #99 not found." }) : json(201, {});
    }
    requests.push(url.search);
    const params = url.searchParams;
    const offset = Number(params.get("offset"));
    if (offset === failPageAt) return json(500, { detail: "Resting." });
    const matching = events.filter(
      (event) =>
        (!params.has("object_type") || event.object_type === params.get("object_type")) &&
        (!params.has("object_id") || event.object_id === Number(params.get("object_id"))) &&
        (!params.has("category") || event.category === params.get("category")),
    );
    const limit = Number(params.get("limit"));
    return json(200, {
      items: matching.slice(offset, offset + limit),
      offset,
      has_more: offset + limit < matching.length,
      total: matching.length,
    });
  });
  const queryClient = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={queryClient}>
      <TimelinePage />
    </QueryClientProvider>,
  );
  return { requests, notes };
}

const history$ = () => screen.getByRole("region", { name: "Timeline" });
const loadedEvents = () => within(history$()).queryAllByRole("article").length;

afterEach(() => vi.restoreAllMocks());

describe("completed history page", () => {
  it("shows today's events with their chips, badge and note text, and loads older pages", async () => {
    const user = userEvent.setup();
    const { requests } = renderPage();
    expect(await screen.findByText("120")).toBeInTheDocument();
    expect(requests).toEqual(["?limit=50&offset=0"]);
    const note = await within(history$()).findByRole("article", { name: "Note on Contact 0" });
    expect(within(note).getByText("Note")).toBeInTheDocument();
    expect(within(note).getByText("Manual note")).toBeInTheDocument();
    expect(within(note).getByText("Contact #5")).toBeInTheDocument();
    expect(await within(note).findByText("LS")).toBeInTheDocument();
    expect(within(note).getByText(/Ann Lee · .* · Dana Demo/)).toBeInTheDocument();
    expect(within(note).getByText("<i>first</i>\nsecond 0", { normalizer: (text) => text })).toBeInTheDocument();
    const deleted = within(history$()).getByRole("article", { name: "Project updated 1" });
    expect(within(deleted).getByText("Deleted")).toBeInTheDocument();
    expect(within(deleted).getByText(/Deck · .* · VELMORA$/)).toBeInTheDocument();

    // Only "Today" is open; the other periods show their counts.
    const todayCount = loadedEvents();
    await user.click(screen.getByRole("button", { name: "Load older history" }));
    await waitFor(() => expect(requests).toEqual(["?limit=50&offset=0", "?limit=50&offset=50"]));
    await user.click(screen.getByRole("button", { name: "Load older history" }));
    await waitFor(() => expect(screen.queryByRole("button", { name: "Load older history" })).toBeNull());
    expect(requests.at(-1)).toBe("?limit=50&offset=100");
    const periods = within(history$())
      .getAllByRole("button", { expanded: false })
      .map((button) => button.textContent);
    expect(periods.length).toBeGreaterThan(0);
    expect(periods.every((text) => /\d+ events?$/.test(text ?? ""))).toBe(true);
    expect(loadedEvents()).toBe(todayCount);
  });

  it("starts again at the first page on every filter change, and 'All objects' empties the id", async () => {
    const user = userEvent.setup();
    const { requests } = renderPage();
    await screen.findByText("120");
    const id = screen.getByRole("textbox", { name: "Related object ID" });
    expect(id).toBeDisabled();
    await user.selectOptions(screen.getByRole("combobox", { name: "Timeline category" }), "notes");
    await user.selectOptions(screen.getByRole("combobox", { name: "Related object type" }), "contact");
    await user.type(id, "5");
    await waitFor(() => expect(requests.at(-1)).toBe("?object_type=contact&object_id=5&category=notes&limit=50&offset=0"));
    expect(await screen.findByText("30")).toBeInTheDocument();
    await user.selectOptions(screen.getByRole("combobox", { name: "Related object type" }), "all");
    expect(id).toHaveValue("");
    expect(id).toBeDisabled();
    await waitFor(() => expect(requests.at(-1)).toBe("?category=notes&limit=50&offset=0"));
  });

  it("sends a trimmed note on a positive whole id only, and keeps the text when saving fails", async () => {
    const user = userEvent.setup();
    const { notes } = renderPage({ failNote: true });
    await screen.findByText("120");
    const form = screen.getByRole("form", { name: "Add a historical note" });
    const add = within(form).getByRole("button", { name: "Add note" });
    expect(add).toBeDisabled();
    await user.selectOptions(within(form).getByRole("combobox", { name: "Note related object type" }), "contact");
    await user.type(within(form).getByRole("textbox", { name: "Historical note" }), "  Gate code changed  ");
    for (const bad of ["0", "-3", "2.5"]) {
      await user.clear(within(form).getByRole("textbox", { name: "Note related object ID" }));
      await user.type(within(form).getByRole("textbox", { name: "Note related object ID" }), bad);
      await user.click(add);
    }
    expect(notes).toEqual([]);
    await user.clear(within(form).getByRole("textbox", { name: "Note related object ID" }));
    await user.type(within(form).getByRole("textbox", { name: "Note related object ID" }), " 99 ");
    await user.click(add);
    expect(await within(form).findByRole("alert")).toHaveTextContent("Contact #99 not found.");
    expect(notes).toEqual([{ object_type: "contact", object_id: 99, note: "Gate code changed" }]);
    expect(within(form).getByRole("textbox", { name: "Historical note" })).toHaveValue("  Gate code changed  ");
  });

  it("clears the form after a saved note and reads the history again", async () => {
    const user = userEvent.setup();
    const { requests, notes } = renderPage();
    await screen.findByText("120");
    const form = screen.getByRole("form", { name: "Add a historical note" });
    await user.type(within(form).getByRole("textbox", { name: "Note related object ID" }), "2");
    await user.type(within(form).getByRole("textbox", { name: "Historical note" }), "Owner walkthrough done");
    await user.click(within(form).getByRole("button", { name: "Add note" }));
    await waitFor(() => expect(within(form).getByRole("textbox", { name: "Historical note" })).toHaveValue(""));
    expect(notes).toEqual([{ object_type: "business", object_id: 2, note: "Owner walkthrough done" }]);
    expect(within(form).getByRole("textbox", { name: "Note related object ID" })).toHaveValue("");
    expect(within(form).getByRole("combobox", { name: "Note related object type" })).toHaveValue("business");
    expect(requests.filter((search) => search === "?limit=50&offset=0").length).toBe(2);
  });

  it("keeps the loaded pages under the banner when a further page fails", async () => {
    const user = userEvent.setup();
    renderPage({ failPageAt: 50 });
    await screen.findByText("120");
    const before = loadedEvents();
    await user.click(screen.getByRole("button", { name: "Load older history" }));
    expect(await screen.findByText("Timeline could not load.")).toBeInTheDocument();
    expect(loadedEvents()).toBe(before);
    expect(before).toBeGreaterThan(0);
  });
});
