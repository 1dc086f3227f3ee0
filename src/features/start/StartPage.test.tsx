import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, render, screen, waitFor } from "@testing-library/react";
import { sendAnalyticsEvent } from "@/lib/analytics";
import { StartPage, buildCreateAccountHref } from "./StartPage";
import { applyLandingHeadTags } from "./landingHead";
import { LANDING_ENTRY_KEY, claimLandingEntry } from "./landingEntry";
import { readPublicReviews } from "./PublicReviewsSection";

vi.mock("@/lib/analytics", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/lib/analytics")>()),
  sendAnalyticsEvent: vi.fn(() => Promise.resolve({ accepted: true })),
}));

const jsonResponse = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });
const sentOf = (type: string) =>
  vi
    .mocked(sendAnalyticsEvent)
    .mock.calls.filter(([sentType]) => sentType === type)
    .map(([, properties, , options]) => ({ properties, options }));

const REVIEWS = [
  { body: "Line one\nLine two", rating: 5, display_name: "Marisol T.", company_name: "Ridgeline Remodeling" },
  { body: "Zero", rating: 0, display_name: "A", company_name: "B" },
  { body: "Six", rating: 6, display_name: "A", company_name: "B" },
  { body: "Half", rating: 4.5, display_name: "A", company_name: "B" },
  { body: 7, rating: 3, display_name: "A", company_name: "B" },
  { body: "Solid.", rating: 3, display_name: "Dev P.", company_name: "Canyon Electric" },
];

let reviewAnswer: () => Promise<Response>;

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  document.head.innerHTML = "";
  document.title = "VELMORA";
  vi.mocked(sendAnalyticsEvent).mockClear();
  window.history.replaceState(null, "", "/start");
  reviewAnswer = async () => jsonResponse(200, REVIEWS);
  vi.spyOn(window, "fetch").mockImplementation(async (input) => {
    if (String(input) === "/api/v1/public/reviews") return reviewAnswer();
    return jsonResponse(404, {});
  });
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("buildCreateAccountHref", () => {
  it("carries only the visitor, the session and the landing address without attribution", () => {
    const href = new URL(buildCreateAccountHref(), window.location.origin);
    expect(href.pathname).toBe("/signup");
    expect([...href.searchParams.keys()]).toEqual(["velmora_visitor_id", "velmora_session_id", "velmora_landing_page_url"]);
    expect(href.searchParams.get("velmora_landing_page_url")).toBe(`${window.location.origin}/start`);
  });

  it("forwards attribution in a fixed order and never an unknown traffic class", () => {
    window.history.replaceState(
      null,
      "",
      "/start?utm_term=t&utm_source=fb&fbclid=click-1&rdt_cid=r-1&velmora_traffic_class=external&ad_id=ad-9",
    );
    const href = new URL(buildCreateAccountHref(), window.location.origin);
    expect([...href.searchParams.keys()]).toEqual([
      "velmora_visitor_id",
      "velmora_session_id",
      "velmora_landing_page_url",
      "velmora_meta_click_id",
      "velmora_meta_placement",
      "velmora_meta_ad_id",
      "rdt_cid",
      "utm_source",
      "utm_term",
    ]);
    expect(href.searchParams.get("velmora_meta_placement")).toBe("fb");

    window.history.replaceState(null, "", "/start?velmora_traffic_class=internal");
    expect(new URL(buildCreateAccountHref(), window.location.origin).searchParams.get("velmora_traffic_class")).toBe("internal");
  });
});

describe("landing head tags", () => {
  it("sets the page's tags and puts back exactly what was there", () => {
    const description = document.createElement("meta");
    description.setAttribute("name", "description");
    description.setAttribute("content", "The app.");
    const ogType = document.createElement("meta");
    ogType.setAttribute("property", "og:type");
    document.head.append(description, ogType);

    const restore = applyLandingHeadTags();
    expect(document.title).toBe("VELMORA | Stop Running Your Business From Memory");
    expect(description.getAttribute("content")).not.toBe("The app.");
    expect(document.head.querySelector('link[rel="canonical"]')?.getAttribute("href")).toBe("https://www.velmora.app/start");
    expect(document.head.querySelector('meta[property="og:url"]')?.getAttribute("content")).toBe("https://www.velmora.app/start");
    expect(ogType.getAttribute("content")).toBe("website");

    restore();
    expect(document.title).toBe("VELMORA");
    expect(description.getAttribute("content")).toBe("The app.");
    expect(ogType.hasAttribute("content")).toBe(false);
    expect(document.head.querySelector('link[rel="canonical"]')).toBeNull();
    expect(document.head.querySelectorAll("meta, link")).toHaveLength(2);
  });
});

describe("landing view de-duplication", () => {
  it.each([
    ["the same address within five seconds", "https://x.test/start", 4_999, false],
    ["the same address after six seconds", "https://x.test/start", 6_000, true],
    ["another address within five seconds", "https://x.test/start?utm_source=a", 1_000, true],
  ])("%s is reported: %s", (_label, secondUrl, delay, reported) => {
    expect(claimLandingEntry("https://x.test/start", "session-1", 1_000_000)).toBe(true);
    expect(claimLandingEntry(secondUrl, "session-1", 1_000_000 + delay)).toBe(reported);
  });

  it("reports again in another analytics session and falls back to memory when storage fails", () => {
    expect(claimLandingEntry("https://x.test/start", "session-1", 10)).toBe(true);
    expect(claimLandingEntry("https://x.test/start", "session-2", 20)).toBe(true);
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("denied");
    });
    expect(claimLandingEntry("https://x.test/start", "session-3", 30)).toBe(true);
    expect(claimLandingEntry("https://x.test/start", "session-3", 40)).toBe(false);
  });
});

describe("public reviews", () => {
  it("keeps only entries with a text body and a whole rating from 1 to 5", () => {
    expect(readPublicReviews(REVIEWS).map((review) => review.body)).toEqual(["Line one\nLine two", "Solid."]);
    expect(readPublicReviews({ reviews: REVIEWS })).toEqual([]);
  });

  it("shows the reviews in answer order with stars and the author line", async () => {
    render(<StartPage />);
    const section = await screen.findByRole("region", { name: "Customer Reviews" });
    expect(section).toHaveClass("start-promise");
    expect(screen.getByRole("heading", { name: "What Customers Say About VELMORA" })).toBeInTheDocument();
    expect(screen.getByRole("img", { name: "5 out of 5 stars" }).querySelectorAll('[data-filled="true"]')).toHaveLength(5);
    expect(screen.getByRole("img", { name: "3 out of 5 stars" }).querySelectorAll('[data-filled="true"]')).toHaveLength(3);
    expect(screen.getByText("Marisol T. · Ridgeline Remodeling")).toBeInTheDocument();
    expect(section.querySelectorAll("blockquote")[0].textContent).toBe("Line one\nLine two");
    expect(window.fetch).toHaveBeenCalledWith(
      "/api/v1/public/reviews",
      expect.objectContaining({ credentials: "omit", cache: "no-store" }),
    );
  });

  it.each([
    ["an empty list", async () => jsonResponse(200, [])],
    ["a refusal", async () => jsonResponse(503, REVIEWS)],
    ["a network failure", async () => Promise.reject(new TypeError("offline"))],
    ["a body that is not JSON", async () => new Response("<html>", { status: 200 })],
  ])("shows no review section for %s", async (_label, answer) => {
    reviewAnswer = answer;
    render(<StartPage />);
    await waitFor(() => expect(window.fetch).toHaveBeenCalled());
    await act(async () => undefined);
    expect(screen.queryByRole("region", { name: "Customer Reviews" })).toBeNull();
  });
});

describe("StartPage", () => {
  it("reports the view once per reload window, leads every call to action to sign-up and reports its click", async () => {
    const first = render(<StartPage />);
    expect(screen.getByRole("heading", { level: 1, name: "Stop running your business from memory." })).toBeInTheDocument();
    expect(sentOf("landing_page_viewed")).toEqual([{ properties: { page: "paid_ad_start" }, options: undefined }]);
    expect(localStorage.getItem(LANDING_ENTRY_KEY)).toContain(`"pageUrl":"${window.location.href}"`);

    const ctas = [...document.querySelectorAll<HTMLAnchorElement>("a[data-start-cta-placement]")];
    expect(ctas.map((cta) => cta.dataset.startCtaPlacement)).toEqual([
      "navigation",
      "hero",
      "operations",
      "owner_story",
      "final",
    ]);
    for (const cta of ctas) expect(cta.getAttribute("href")).toMatch(/^\/signup\?velmora_visitor_id=/);
    expect(ctas[0]).toHaveClass("start-cta", "start-cta-compact");

    ctas[1].addEventListener("click", (event) => event.preventDefault());
    ctas[1].click();
    expect(sentOf("start_cta_clicked")).toEqual([
      { properties: { cta: "create_account", placement: "hero" }, options: { beacon: true, keepalive: true } },
    ]);

    first.unmount();
    expect(document.title).toBe("VELMORA");
    render(<StartPage />);
    expect(sentOf("landing_page_viewed")).toHaveLength(1);
  });

  it("keeps working when analytics fails", async () => {
    vi.mocked(sendAnalyticsEvent).mockImplementation(() => Promise.reject(new Error("down")));
    render(<StartPage />);
    expect(await screen.findByRole("region", { name: "Customer Reviews" })).toBeInTheDocument();
  });
});
