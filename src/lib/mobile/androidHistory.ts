/**
 * The visited locations of the page inside the Android shell, so that the back
 * button knows whether there is an earlier entry of this application to return to.
 */
export interface TrackedLocation {
  pathname: string;
  search: string;
  hash: string;
  key: string;
  href: string;
}

export type HistoryAction = "PUSH" | "REPLACE" | "POP";

type RouterLocation = Omit<TrackedLocation, "href">;

function track(location: RouterLocation): TrackedLocation {
  const { pathname, search, hash, key } = location;
  return { pathname, search, hash, key, href: `${pathname}${search}${hash}` };
}

export class AndroidHistoryTracker {
  private entries: TrackedLocation[];

  constructor(initial: RouterLocation) {
    this.entries = [track(initial)];
  }

  update(location: RouterLocation, action: HistoryAction): void {
    const next = track(location);
    const last = this.entries.length - 1;
    if (action === "PUSH") {
      if (this.entries[last]?.href === next.href) this.entries[last] = next;
      else if (this.entries[last]?.key !== next.key) this.entries.push(next);
    } else if (action === "REPLACE") {
      this.entries[last] = next;
    } else {
      const index = this.entries.findIndex((entry) => entry.key === next.key);
      this.entries = index >= 0 ? this.entries.slice(0, index + 1) : [next];
    }
  }

  get canGoBack(): boolean {
    return this.entries.length > 1;
  }

  get locations(): readonly TrackedLocation[] {
    return this.entries;
  }
}
