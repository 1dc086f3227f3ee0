import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { json } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import type { ConsoleReview } from "@/features/console/api/consoleRecords";
import { fakeService, renderAt } from "@/features/console/testSupport";
import { ConsoleReviews } from "./ConsoleReviews";

const review = (fields: Partial<ConsoleReview> & Pick<ConsoleReview, "id" | "display_name">): ConsoleReview => ({
  company_name: "Summit Roofing Co.",
  rating: 4,
  body: "Good.",
  platform: "desktop",
  created_at: "2025-03-05T15:05:00Z",
  published: false,
  publication_consent: true,
  ...fields,
});

let list: ConsoleReview[];

beforeEach(() => {
  useAuthStore.setState({ token: "operator-token" });
  list = [
    review({ id: 1, display_name: "Dana", body: "First line\nSecond line <b>not bold</b>" }),
    review({ id: 2, display_name: "Casey", publication_consent: false }),
    review({ id: 3, display_name: "Imported", publication_consent: false, published: true }),
  ];
});
afterEach(() => vi.restoreAllMocks());

const card = (name: RegExp) => screen.getByRole("article", { name });

describe("ConsoleReviews", () => {
  it("draws each review with its stars, its text as written and what the operator may do", async () => {
    fakeService({ "GET /console/reviews": () => json(200, list) });
    renderAt("/console/reviews", <ConsoleReviews />);
    const dana = await screen.findByRole("article", { name: "Dana · Summit Roofing Co." });
    expect(within(dana).getByRole("img", { name: "4 out of 5 stars" })).toBeInTheDocument();
    const body = within(dana).getByText(/First line/);
    expect(body.textContent).toBe("First line\nSecond line <b>not bold</b>");
    expect(body.className).toContain("whitespace-pre-wrap");
    expect(within(dana).getByText(/^desktop · .+ · Private$/)).toBeInTheDocument();
    expect(within(dana).getByRole("button", { name: "Approve for Website" })).toBeInTheDocument();

    const casey = card(/^Casey/);
    expect(
      within(casey).getByText("Website publication permission was not given. Keep this review private."),
    ).toBeInTheDocument();
    expect(within(casey).queryByRole("button")).not.toBeInTheDocument();

    // Published without consent: it can still be taken off the website.
    const imported = card(/^Imported/);
    expect(within(imported).getByText(/ · Published on website$/)).toBeInTheDocument();
    expect(within(imported).getByRole("button", { name: "Remove from Website" })).toBeInTheDocument();
  });

  it("approves and then removes a review, sending one change at a time", async () => {
    let release = () => undefined as void;
    const sent = fakeService({
      "GET /console/reviews": () => json(200, list),
      "PATCH /console/reviews/1": (init) => {
        const { published } = JSON.parse(String(init.body));
        list = list.map((entry) => (entry.id === 1 ? { ...entry, published } : entry));
        return new Promise((resolve) => (release = () => resolve(new Response(null, { status: 204 }))));
      },
      "PATCH /console/reviews/3": () => new Response(null, { status: 204 }),
    });
    const user = userEvent.setup();
    renderAt("/console/reviews", <ConsoleReviews />);
    await user.click(
      within(await screen.findByRole("article", { name: /^Dana/ })).getByRole("button", { name: "Approve for Website" }),
    );
    const removeImported = within(card(/^Imported/)).getByRole("button", { name: "Remove from Website" });
    expect(removeImported).toBeDisabled();
    await user.click(removeImported);
    release();
    const remove = await within(card(/^Dana/)).findByRole("button", { name: "Remove from Website" });
    expect(within(card(/^Dana/)).getByText(/Published on website$/)).toBeInTheDocument();
    await user.click(remove);
    release();
    await within(card(/^Dana/)).findByRole("button", { name: "Approve for Website" });
    expect(sent.filter((entry) => entry.key.startsWith("PATCH"))).toEqual([
      { key: "PATCH /console/reviews/1", body: { published: true } },
      { key: "PATCH /console/reviews/1", body: { published: false } },
    ]);
  });

  it("shows a refused change above the list and keeps the review as it was", async () => {
    fakeService({
      "GET /console/reviews": () => json(200, list),
      "PATCH /console/reviews/1": () =>
        json(409, { detail: "The author did not allow publication on the website, so this review stays private." }),
    });
    const user = userEvent.setup();
    renderAt("/console/reviews", <ConsoleReviews />);
    await user.click(
      within(await screen.findByRole("article", { name: /^Dana/ })).getByRole("button", { name: "Approve for Website" }),
    );
    expect(
      await screen.findByText("The author did not allow publication on the website, so this review stays private."),
    ).toBeInTheDocument();
    await waitFor(() => expect(within(card(/^Dana/)).getByRole("button", { name: "Approve for Website" })).toBeEnabled());
  });

  it("says so when no review was sent yet", async () => {
    fakeService({ "GET /console/reviews": () => json(200, []) });
    renderAt("/console/reviews", <ConsoleReviews />);
    expect(await screen.findByText("No reviews submitted yet.")).toBeInTheDocument();
  });

  it("draws the reviews a page at a time, in the order received, and keeps the pages drawn across a change", async () => {
    list = Array.from({ length: 150 }, (_, index) => review({ id: 150 - index, display_name: `Author ${150 - index}` }));
    fakeService({
      "GET /console/reviews": () => json(200, list),
      "PATCH /console/reviews/20": (init) => {
        const { published } = JSON.parse(String(init.body));
        list = list.map((entry) => (entry.id === 20 ? { ...entry, published } : entry));
        return new Response(null, { status: 204 });
      },
    });
    const user = userEvent.setup();
    renderAt("/console/reviews", <ConsoleReviews />);
    // Text queries: role queries over a hundred cards are slow in the test DOM.
    const headings = () => [...document.querySelectorAll("article h3")].map((heading) => heading.textContent);
    const names = (count: number) => list.slice(0, count).map((entry) => `${entry.display_name} · Summit Roofing Co.`);
    await screen.findByText("Author 150 · Summit Roofing Co.");
    expect(headings()).toEqual(names(100));

    await user.click(screen.getByText("Show more (100 of 150)", { selector: "button" }));
    expect(headings()).toEqual(names(150));
    expect(screen.queryByText(/^Show more/, { selector: "button" })).toBeNull();
    const late = screen.getByText("Author 20 · Summit Roofing Co.").closest("article") as HTMLElement;
    await user.click(within(late).getByRole("button", { name: "Approve for Website" }));
    await within(late).findByRole("button", { name: "Remove from Website" });
    // The list read again after the change is still drawn whole.
    expect(headings()).toEqual(names(150));
  });
});
