// @vitest-environment node
import { QueryClient } from "@tanstack/react-query";
import { dropFromCachedLists } from "./cachedLists";

type Row = { id: number; folder_id: number | null };

describe("dropFromCachedLists", () => {
  const rows = (...ids: number[]): Row[] => ids.map((id) => ({ id, folder_id: id % 2 === 0 ? 7 : null }));

  it.each([
    ["one record from every page it is on", (row: Row) => row.id === 2, [1, 3], [4]],
    ["every record of a folder", (row: Row) => row.folder_id === 7, [1, 3], []],
    ["nothing when nothing matches", (row: Row) => row.id === 99, [1, 2, 3], [2, 4]],
  ])("drops %s, leaves other keys and what is no list alone, and reads the lists again", async (_name, drop, first, second) => {
    const client = new QueryClient();
    const pageOne = rows(1, 2, 3);
    client.setQueryData(["documents", "all", 0], pageOne);
    client.setQueryData(["documents", 7, 0], rows(2, 4));
    client.setQueryData(["documents", "count"], { total: 3 });
    client.setQueryData(["document-folders"], rows(2));

    await dropFromCachedLists(client, ["documents"], drop);

    expect(client.getQueryData<Row[]>(["documents", "all", 0])?.map((row) => row.id)).toEqual(first);
    expect(client.getQueryData<Row[]>(["documents", 7, 0])?.map((row) => row.id)).toEqual(second);
    expect(client.getQueryData(["documents", "count"])).toEqual({ total: 3 });
    expect(client.getQueryData(["document-folders"])).toEqual(rows(2));
    if (first.length === 3) expect(client.getQueryData(["documents", "all", 0])).toBe(pageOne);
    expect(client.getQueryState(["documents", "all", 0])?.isInvalidated).toBe(true);
    expect(client.getQueryState(["document-folders"])?.isInvalidated).toBe(false);
  });
});
