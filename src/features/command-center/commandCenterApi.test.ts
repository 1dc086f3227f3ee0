import { QueryClient } from "@tanstack/react-query";
import { json, routeKey } from "@/test/fakeApi";
import { useAuthStore } from "@/lib/tokenStore";
import { commandCenterItemsQueryOptions, commandCenterKeys, scopeQuery } from "./commandCenterApi";

describe("command-center item scopes", () => {
  it.each([
    ["all", "?all_businesses=true"],
    ["personal", "?personal=true"],
    [42, "?business_id=42"],
    [4.5, ""],
    ["42", ""],
    [null, ""],
  ])("%j asks %j", (scope, query) => {
    expect(scopeQuery(scope)).toBe(query);
  });

  it("reads the list of a scope under its own key", async () => {
    useAuthStore.setState({ token: "token-ann" });
    const requests: string[] = [];
    vi.stubGlobal(
      "fetch",
      vi.fn(async (input: string, init: RequestInit) => {
        requests.push(`${routeKey(input, init)}${new URL(input).search}`);
        return json(200, [{ id: 1, source_type: "lead", source_id: 7, business_id: 2, is_completed: false }]);
      }),
    );
    const client = new QueryClient();
    const items = await client.fetchQuery(commandCenterItemsQueryOptions("all"));
    expect(items[0].source_id).toBe(7);
    expect(requests).toEqual(["GET /command-center/items?all_businesses=true"]);
    expect(client.getQueryData(commandCenterKeys.itemsOf("all"))).toBe(items);
    expect(commandCenterKeys.itemsOf("all")).toEqual(["command-center-items", "all"]);
    vi.unstubAllGlobals();
  });
});
