// @vitest-environment node
import type { CommandCenterItem } from "@/records/commandCenter";
import { orderedItem } from "./itemFixture";
import { dropDecision, moveItemLocally, reorderLocally } from "./dragOrdering";

const item = orderedItem;

// Focus: 1, 2, 3 (3 and 2 share a position: the id breaks the tie); Waiting: 10, 11; Triggers empty.
const LIST = [item(3, "today", 1), item(1, "today", 0), item(2, "today", 1), item(11, "waiting", 5), item(10, "waiting", 2)];
const order = (list: CommandCenterItem[]) => list.map((entry) => [entry.id, entry.section, entry.position]);

describe("dropDecision", () => {
  it.each([
    [
      "onto a card later in the section",
      { sectionId: "today", itemId: 1 },
      { sectionId: "today", targetItemId: 3 },
      { kind: "reorder", sectionId: "today", itemIds: [2, 1, 3] },
    ],
    [
      "onto a card earlier in the section",
      { sectionId: "today", itemId: 3 },
      { sectionId: "today", targetItemId: 1 },
      { kind: "reorder", sectionId: "today", itemIds: [3, 1, 2] },
    ],
    [
      "to the end of its own section",
      { sectionId: "today", itemId: 1 },
      { sectionId: "today", targetItemId: null },
      { kind: "reorder", sectionId: "today", itemIds: [2, 3, 1] },
    ],
    // Dropped just before the next card: nothing moves, but the order is still sent.
    [
      "before its own next card",
      { sectionId: "today", itemId: 1 },
      { sectionId: "today", targetItemId: 2 },
      { kind: "reorder", sectionId: "today", itemIds: [1, 2, 3] },
    ],
    ["onto itself", { sectionId: "today", itemId: 2 }, { sectionId: "today", targetItemId: 2 }, { kind: "none" }],
    [
      "onto a card of another section",
      { sectionId: "today", itemId: 2 },
      { sectionId: "waiting", targetItemId: 11 },
      { kind: "move", itemId: 2, sectionId: "waiting", position: 1 },
    ],
    [
      "below the last card of another section",
      { sectionId: "today", itemId: 2 },
      { sectionId: "waiting", targetItemId: null },
      { kind: "move", itemId: 2, sectionId: "waiting", position: 2 },
    ],
    [
      "into an empty section",
      { sectionId: "waiting", itemId: 10 },
      { sectionId: "triggers", targetItemId: null },
      { kind: "move", itemId: 10, sectionId: "triggers", position: 0 },
    ],
    [
      "onto a card the target section does not hold",
      { sectionId: "today", itemId: 2 },
      { sectionId: "waiting", targetItemId: 3 },
      { kind: "none" },
    ],
    [
      "of a card the list no longer holds",
      { sectionId: "today", itemId: 99 },
      { sectionId: "today", targetItemId: 1 },
      { kind: "none" },
    ],
  ] as const)("%s", (_case, dragged, target, expected) => {
    expect(dropDecision(2, dragged, target, LIST)).toEqual(expected);
  });

  it("decides nothing for every workspace at once or without a dragged card", () => {
    expect(dropDecision("all", { sectionId: "today", itemId: 1 }, { sectionId: "today", targetItemId: 3 }, LIST)).toEqual({
      kind: "none",
    });
    expect(dropDecision("personal", null, { sectionId: "today", targetItemId: 3 }, LIST)).toEqual({ kind: "none" });
  });
});

describe("reorderLocally", () => {
  it("numbers the listed items by their place and sorts the list, leaving other sections alone", () => {
    expect(order(reorderLocally(LIST, "today", [3, 1, 2]))).toEqual([
      [3, "today", 0],
      [1, "today", 1],
      [2, "today", 2],
      [10, "waiting", 2],
      [11, "waiting", 5],
    ]);
  });
});

describe("moveItemLocally", () => {
  it.each([
    // The cards left behind are numbered in the order they stand in the list (3 before 2 here).
    [
      "before a card of another section, renumbering both",
      1,
      "waiting",
      1,
      [
        [3, "today", 0],
        [2, "today", 1],
        [10, "waiting", 0],
        [1, "waiting", 1],
        [11, "waiting", 2],
      ],
    ],
    [
      "beyond the end (clamped)",
      3,
      "waiting",
      9,
      [
        [1, "today", 0],
        [2, "today", 1],
        [10, "waiting", 0],
        [11, "waiting", 1],
        [3, "waiting", 2],
      ],
    ],
    [
      "before the start (clamped)",
      3,
      "triggers",
      -4,
      [
        [1, "today", 0],
        [2, "today", 1],
        [3, "triggers", 0],
        [10, "waiting", 2],
        [11, "waiting", 5],
      ],
    ],
    [
      "within its own section",
      1,
      "today",
      2,
      [
        [2, "today", 0],
        [3, "today", 1],
        [1, "today", 2],
        [10, "waiting", 2],
        [11, "waiting", 5],
      ],
    ],
  ] as const)("%s", (_case, id, section, position, expected) => {
    expect(order(moveItemLocally(LIST, id, section, position))).toEqual(expected);
  });

  it("leaves the list as it is for an item it does not hold", () => {
    expect(moveItemLocally(LIST, 99, "today", 0)).toEqual(LIST);
  });
});
