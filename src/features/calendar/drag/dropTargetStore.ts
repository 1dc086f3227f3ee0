/**
 * The drop target of the running event or task drag, kept in a small store of
 * the page instead of the page's state: a pointer move then redraws only the
 * day cells, outlines and drop zones whose highlight changes, not the page and
 * its grid.
 */
import { createContext, useContext } from "react";
import { createStore, useStore, type StoreApi } from "zustand";

export interface DropTargets {
  /** The key (`dropTargetKey`) under an event drag, or null. */
  event: string | null;
  /** The date under a task drag, or null. */
  task: string | null;
}

export type DropTargetStore = StoreApi<DropTargets>;

const NONE: DropTargets = { event: null, task: null };

export function createDropTargetStore(): DropTargetStore {
  return createStore<DropTargets>(() => NONE);
}

/** Sets one drag's target, leaving the store alone when it is already that. */
export function setDropTarget(store: DropTargetStore, drag: keyof DropTargets, key: string | null) {
  if (store.getState()[drag] !== key) store.setState({ [drag]: key });
}

const currentKey = (targets: DropTargets) => targets.event ?? targets.task;

export const DropTargetContext = createContext<DropTargetStore | null>(null);

const idleStore = createDropTargetStore();

/** The current drop target's key; outside a page that drags, always null. */
export function useDropTargetKey(): string | null {
  return useStore(useContext(DropTargetContext) ?? idleStore, currentKey);
}

/** Whether `key` is the drop target; a component using it draws again only when that answer changes. */
export function useIsDropTarget(key: string): boolean {
  return useStore(useContext(DropTargetContext) ?? idleStore, (targets) => currentKey(targets) === key);
}
