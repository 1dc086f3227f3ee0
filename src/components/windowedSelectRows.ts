/** The rows a windowed select draws (group headings and options) and its typing search. */

export interface WindowedSelectOption {
  value: string;
  label: string;
}

/** Options in order; a section with a label is a group under that heading, one without stands alone. */
export interface WindowedSelectSection {
  key: string;
  label: string | null;
  options: readonly WindowedSelectOption[];
}

interface RowGroup {
  key: string;
  label: string;
}

export type SelectRow =
  | { kind: "heading"; key: string; label: string; group: RowGroup }
  | {
      kind: "option";
      key: string;
      label: string;
      /** Place among all options: what the keys move through. */
      index: number;
      group: RowGroup | null;
      /** Place and count within the option's own set: its group, or the options outside groups. */
      position: number;
      setSize: number;
    };

export function selectRows(sections: readonly WindowedSelectSection[]) {
  const rows: SelectRow[] = [];
  const options: WindowedSelectOption[] = [];
  const ungrouped = sections
    .filter((section) => section.label === null)
    .reduce((sum, section) => sum + section.options.length, 0);
  let ungroupedPlace = 0;
  for (const section of sections) {
    if (section.options.length === 0) continue;
    const group = section.label === null ? null : { key: section.key, label: section.label };
    if (group) rows.push({ kind: "heading", key: `heading-${section.key}`, label: group.label, group });
    section.options.forEach((option, place) => {
      rows.push({
        kind: "option",
        key: `option-${section.key}-${option.value}`,
        label: option.label,
        index: options.length,
        group,
        position: group ? place + 1 : (ungroupedPlace += 1),
        setSize: group ? section.options.length : ungrouped,
      });
      options.push(option);
    });
  }
  return { rows, options };
}

/**
 * The option that typed text moves to, as a native select finds it: the text
 * starts the label (case aside), searching from the current option onwards and
 * round; one letter typed again and again steps through the options it starts.
 * -1 when none matches.
 */
export function typeAheadMatch(options: readonly WindowedSelectOption[], typed: string, current: number): number {
  const text = typed.toLocaleLowerCase();
  const sameLetter = [...text].every((letter) => letter === text[0]);
  const prefix = sameLetter ? text[0] : text;
  const start = sameLetter ? current + 1 : Math.max(current, 0);
  for (let step = 0; step < options.length; step += 1) {
    const index = (start + step) % options.length;
    if (options[index].label.toLocaleLowerCase().startsWith(prefix)) return index;
  }
  return -1;
}
