import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { json, routeKey } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { newSubmissionId, reviewPlatform } from "../lib/reviewSubmission";
import { ReviewForm } from "./ReviewForm";

describe("review submission", () => {
  it.each([
    [{ desktop: true, mobile: false, userAgent: "Mozilla/5.0 (X11; Linux x86_64)" }, "desktop"],
    [{ desktop: false, mobile: true, userAgent: "Mozilla/5.0 (Linux; ANDROID 14; Pixel 8)" }, "android"],
    [{ desktop: false, mobile: true, userAgent: "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)" }, "ios"],
    [{ desktop: false, mobile: false, userAgent: "Mozilla/5.0 (Linux; Android 14)" }, "web"],
  ])("names the host %o as %s", (host, platform) => {
    expect(reviewPlatform(host)).toBe(platform);
  });

  it("draws a version-4 UUID from the cryptographic generator when randomUUID is missing", () => {
    const getRandomValues = vi.fn(<T extends ArrayBufferView | null>(array: T) => {
      (array as unknown as Uint8Array).fill(0xff);
      return array;
    });
    expect(newSubmissionId({ getRandomValues } as unknown as Crypto)).toBe("ffffffff-ffff-4fff-bfff-ffffffffffff");
    expect(newSubmissionId({ getRandomValues, randomUUID: () => "from-random-uuid" } as unknown as Crypto)).toBe(
      "from-random-uuid",
    );
  });
});

describe("ReviewForm", () => {
  let sent: Array<Record<string, unknown>>;
  let fail: boolean;
  beforeEach(() => {
    sent = [];
    fail = true;
    useAuthStore.setState({ token: "token-dana" });
    vi.stubGlobal(
      "fetch",
      vi.fn(async (input: RequestInfo | URL, init: RequestInit = {}) => {
        if (routeKey(input, init) !== "POST /reviews") return json(404, { detail: "Not Found" });
        sent.push(JSON.parse(String(init.body)));
        return fail ? json(503, { detail: "Reviews are resting." }) : json(201, { id: 1 });
      }),
    );
  });
  afterEach(() => vi.unstubAllGlobals());

  it("fills the display name, keeps the input after a failure and resends with the same submission id", async () => {
    const { rerender } = render(
      <QueryClientProvider client={new QueryClient()}>
        <ReviewForm name="" />
      </QueryClientProvider>,
    );
    rerender(
      <QueryClientProvider client={new QueryClient()}>
        <ReviewForm name="Dana Demo" />
      </QueryClientProvider>,
    );
    expect(screen.getByLabelText("Name to display")).toHaveValue("Dana Demo");
    await userEvent.selectOptions(screen.getByLabelText("Rating"), "4 stars");
    await userEvent.type(screen.getByLabelText("Your review"), " Keeps crews on time. ");
    await userEvent.click(screen.getByRole("button", { name: "Send Review" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Reviews are resting.");
    expect(screen.getByLabelText("Your review")).toHaveValue(" Keeps crews on time. ");

    fail = false;
    await userEvent.click(screen.getByLabelText(/You may publish this review/));
    await userEvent.click(screen.getByRole("button", { name: "Send Review" }));
    await screen.findByText(/Thank you\. Your review was sent to VELMORA for review\./);
    expect(sent).toHaveLength(2);
    expect(sent[1]).toEqual({
      rating: 4,
      body: " Keeps crews on time. ",
      display_name: "Dana Demo",
      publication_consent: true,
      submission_id: sent[0].submission_id,
      platform: "web",
    });
    expect(sent[0].publication_consent).toBe(false);
    await waitFor(() => expect(screen.queryByRole("button", { name: "Send Review" })).toBeNull());
  });
});
