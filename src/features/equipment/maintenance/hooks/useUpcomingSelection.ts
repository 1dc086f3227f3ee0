/**
 * The page's selection of planned maintenance items: a mode and a set of ids.
 * The set outlives the mode and the selected record; only "Clear" empties it
 * and only "Select All" replaces it.
 */
import { useState } from "react";

export interface UpcomingSelection {
  enabled: boolean;
  selected: ReadonlySet<number>;
  toggleEnabled: () => void;
  toggle: (id: number) => void;
  replace: (ids: readonly number[]) => void;
  clear: () => void;
}

export function useUpcomingSelection(): UpcomingSelection {
  const [enabled, setEnabled] = useState(false);
  const [selected, setSelected] = useState<ReadonlySet<number>>(() => new Set());
  return {
    enabled,
    selected,
    toggleEnabled: () => setEnabled((on) => !on),
    toggle: (id) =>
      setSelected((current) => {
        const next = new Set(current);
        if (!next.delete(id)) next.add(id);
        return next;
      }),
    replace: (ids) => setSelected(new Set(ids)),
    clear: () => setSelected(new Set()),
  };
}
