// @vitest-environment node
import { QueryClient } from "@tanstack/react-query";
import { currentUserKeys } from "@/lib/currentUser";
import * as api from "@/lib/api";
import { DEFAULT_TIMELINE_FILTERS, timelineKeys } from "./timelineApi";
import { prefetchFirstTimelinePage } from "./prefetchTimeline";

const PAGE = { items: [], offset: 0, has_more: false, total: 0 };

describe("prefetchFirstTimelinePage", () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    ["no signed-in user in the cache", undefined, undefined, 0],
    ["a member without the history", { role: "member", is_owner: false, permissions: ["projects"] }, undefined, 0],
    ["a member granted the history", { role: "member", is_owner: false, permissions: ["timeline"] }, undefined, 1],
    ["an owner whose first page is already cached", { role: "admin", is_owner: true }, PAGE, 0],
  ])("%s: %i request(s)", async (_case, user, cached, requests) => {
    const request = vi.spyOn(api, "apiRequest").mockResolvedValue(PAGE);
    const client = new QueryClient();
    if (user) client.setQueryData(currentUserKeys.all, user);
    if (cached) client.setQueryData(timelineKeys.list(DEFAULT_TIMELINE_FILTERS), { pages: [cached], pageParams: [0] });
    prefetchFirstTimelinePage(client);
    prefetchFirstTimelinePage(client);
    expect(request).toHaveBeenCalledTimes(requests);
    if (requests) expect(request).toHaveBeenCalledWith("/timeline/page?limit=50&offset=0");
  });
});
