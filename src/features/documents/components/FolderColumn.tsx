import type { UseQueryResult } from "@tanstack/react-query";
import { Folder, FolderPlus, Files } from "lucide-react";
import { ShowMore, usePagedCount } from "@/components/ShowMore";
import type { DocumentFolder, OpenFolder } from "../api/documentsApi";
import { DROP_TARGET_ATTRIBUTE, dropTargetValue } from "../lib/dropTargets";

interface FolderColumnProps {
  folders: UseQueryResult<DocumentFolder[]>;
  openFolder: OpenFolder;
  onOpen: (folderId: OpenFolder) => void;
  /** Given to managers: opens the new-folder dialog. */
  onAdd?: () => void;
  /** Drop and paste handlers of a folder entry (null: "All Files"), for managers. */
  targetProps?: (folderId: OpenFolder) => object;
  /** The entry a drag is over. */
  highlighted?: OpenFolder;
}

const entryClass = (current: boolean) =>
  `flex min-h-11 w-full items-center gap-2 rounded-lg px-3 text-left text-sm data-[drop-highlight]:ring-2 data-[drop-highlight]:ring-pine ${current ? "bg-ink/10 font-semibold" : "hover:bg-ink/5"}`;

/**
 * "All Files" and the folders by name, a page at a time; a failed list leaves "All Files" usable.
 * The open folder is always drawn, past the page too, so the column shows which one is open.
 */
export function FolderColumn({ folders, openFolder, onOpen, onAdd, targetProps, highlighted }: FolderColumnProps) {
  const all = folders.data ?? [];
  const { shown, more } = usePagedCount(all.length);
  const drawn = all.filter((folder, index) => index < shown || folder.id === openFolder);
  const target = (folderId: OpenFolder) => ({
    [DROP_TARGET_ATTRIBUTE]: dropTargetValue(folderId),
    ...targetProps?.(folderId),
    ...(highlighted === folderId ? { "data-drop-highlight": "" } : {}),
  });
  return (
    <nav aria-label="Folders" className="flex flex-col gap-2">
      <div className="flex items-center justify-between gap-2">
        <h2 className="text-sm font-semibold tracking-wide text-graphite uppercase">Folders</h2>
        {onAdd && (
          <button
            type="button"
            className="inline-flex min-h-11 items-center gap-1 rounded-lg px-2 text-sm font-semibold hover:bg-ink/5"
            onClick={onAdd}
          >
            <FolderPlus aria-hidden="true" className="h-4 w-4" />
            Add Folder
          </button>
        )}
      </div>
      <ul className="flex flex-col gap-1">
        <li>
          <button
            type="button"
            className={entryClass(openFolder === null)}
            aria-current={openFolder === null ? "true" : undefined}
            onClick={() => onOpen(null)}
            {...target(null)}
          >
            <Files aria-hidden="true" className="h-4 w-4 shrink-0" />
            All Files
          </button>
        </li>
        {drawn.map((folder) => (
          <li key={folder.id}>
            <button
              type="button"
              className={entryClass(openFolder === folder.id)}
              aria-current={openFolder === folder.id ? "true" : undefined}
              onClick={() => onOpen(folder.id)}
              {...target(folder.id)}
            >
              <Folder aria-hidden="true" className="h-4 w-4 shrink-0" />
              <span className="min-w-0 break-words">{folder.name}</span>
            </button>
          </li>
        ))}
      </ul>
      <ShowMore shown={shown} total={all.length} onMore={more} />
      {folders.isPending && <p role="status">Loading folders…</p>}
      {folders.isError && (
        <p role="alert" className="text-sm text-red-700">
          Unable to load folders.{" "}
          <button type="button" className="font-semibold underline" onClick={() => void folders.refetch()}>
            Retry
          </button>
        </p>
      )}
    </nav>
  );
}
