/**
 * Cards laid out a few to a row for a windowed list, with each row's key: the
 * ids of its cards, so that a new pairing of cards is a new row to measure.
 *
 * The virtualizer walks every row whenever its key function changes, so the
 * keys are made once per list here and `rowKey` stays the same function for
 * as long as the list does; a key made afresh on each render cost a walk of
 * every row, with a text built for each, on every render and scroll frame.
 */
export interface CardRows<Card> {
  rows: Card[][];
  rowKey: (index: number) => string;
}

export function cardRows<Card extends { id: string | number }>(cards: readonly Card[], columns: number): CardRows<Card> {
  const rows: Card[][] = [];
  const keys: string[] = [];
  for (let index = 0; index < cards.length; index += columns) {
    const row = cards.slice(index, index + columns);
    rows.push(row);
    keys.push(row.map((card) => card.id).join(":"));
  }
  return { rows, rowKey: (index) => keys[index] };
}
