// Masonry placement of cards of different heights into columns, row by row so
// that reading order stays left to right, top to bottom.

export interface CardPosition {
  column: number;
  top: number;
}

export interface ColumnPacking {
  positions: CardPosition[];
  totalHeight: number;
}

/**
 * Places cards (heights in visible order) into `columnCount` columns with `gap`
 * pixels between them. A row takes the columns whose bottoms lie within a
 * tolerance of the lowest one; its cards share a top, or align their bottoms
 * when that wastes less space without breaking the left-to-right order.
 */
export function packWidgetColumns(heights: readonly number[], columnCount: number, gap: number): ColumnPacking {
  const columns = Math.max(1, Math.floor(columnCount) || 1);
  const tolerance = Math.min(40, 2 * gap);
  const bottoms = new Array<number>(columns).fill(0);
  const positions: CardPosition[] = [];
  let floor = 0;

  while (positions.length < heights.length) {
    const effective = bottoms.map((bottom) => Math.max(bottom, floor));
    const lowest = Math.min(...effective);
    const candidates = effective.flatMap((top, column) => (top <= lowest + tolerance ? [column] : []));
    const count = Math.min(candidates.length, heights.length - positions.length);
    const rowColumns = candidates.slice(0, count);
    const rowHeights = heights.slice(positions.length, positions.length + count);
    const rowTop = Math.max(...candidates.map((column) => effective[column]));
    let tops = rowColumns.map(() => rowTop);

    if (count > 1 && count === candidates.length) {
      const bottomLine = Math.max(...rowColumns.map((column, index) => effective[column] + rowHeights[index]));
      const aligned = rowHeights.map((height) => bottomLine - height);
      const pushes = aligned.map((top, index) => top - effective[rowColumns[index]]);
      const withinTolerance = pushes.every((push) => push <= tolerance);
      const inOrder = aligned.every((top, index) => index === 0 || top >= aligned[index - 1]);
      const pushTotal = pushes.reduce((sum, push) => sum + push, 0);
      const rowTopTotal = rowColumns.reduce((sum, column) => sum + (rowTop - effective[column]), 0);
      if (withinTolerance && inOrder && pushTotal < rowTopTotal) tops = aligned;
    }

    rowColumns.forEach((column, index) => {
      positions.push({ column, top: tops[index] });
      bottoms[column] = tops[index] + rowHeights[index] + gap;
    });
    floor = Math.max(...tops);
  }

  return { positions, totalHeight: positions.length === 0 ? 0 : Math.max(...bottoms) - gap };
}
