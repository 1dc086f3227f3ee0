/**
 * The items of each key, in the items' order, keys in the order first met.
 * `keyOf` gives `undefined` for an item that belongs to no group (null is a key
 * like any other: a task without a project is grouped under null).
 */
export function groupBy<Item, Key>(items: Iterable<Item>, keyOf: (item: Item) => Key | undefined): Map<Key, Item[]> {
  const groups = new Map<Key, Item[]>();
  for (const item of items) {
    const key = keyOf(item);
    if (key === undefined) continue;
    const group = groups.get(key);
    if (group) group.push(item);
    else groups.set(key, [item]);
  }
  return groups;
}
