/**
 * The command center: one workspace's five lists (a business or the personal
 * workspace), or every workspace's items overall or grouped by business, with
 * folding kept across visits and the daily-close workflow from its link.
 */
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useSearchParams } from "react-router";
import { PageFrame } from "@/components/PageFrame";
import { formSelectClass, secondaryButtonClass } from "@/components/form";
import { useBusinesses } from "@/records/businesses";
import { usePersonalWorkspace } from "@/records/personalWorkspace";
import { todayInTimeZone } from "@/lib/calendarDate";
import { useCommandCenterItems, type CommandCenterItem, type CommandCenterScope } from "@/records/commandCenter";
import { AllWorkspacesView } from "./components/AllWorkspacesView";
import { SavingContext } from "./components/savingState";
import { SectionCard } from "./components/SectionCard";
import { CardIconSymbols } from "./components/CardIcons";
import { DragPreview } from "./components/DragPreview";
import { RecurringSeriesManager } from "./components/RecurringSeriesManager";
import type { ListContext } from "./components/SectionItems";
import { useFoldingPreferences } from "./hooks/useFoldingPreferences";
import { useInAppLinks } from "./hooks/useInAppLinks";
import { DragStoreContext, useItemDrag } from "./hooks/useItemDrag";
import { useItemWrites } from "./hooks/useItemWrites";
import { collapsePrefix, procedureGroupKey, sectionKey, type AllViewMode } from "./lib/collapse";
import { DAILY_CLOSE_WORKFLOW, dailyCloseTarget, hasDailyCloseItem } from "./lib/dailyClose";
import { dropDecision, type DraggedItem, type DropTarget } from "./lib/dragOrdering";
import { captureBody, emptyCaptureEntry, entryAfterCapture, type CaptureEntry, type ItemDraft } from "./lib/itemBodies";
import { COMMAND_CENTER_SECTIONS, itemsBySection } from "./lib/sections";
import { buildBusinessMap, effectiveScope, validChosenWorkspace } from "./lib/workspaces";

const NO_ITEMS: CommandCenterItem[] = [];
const VIEW_MODES: AllViewMode[] = ["overall", "grouped"];

function initialEntries(today: string): Record<string, CaptureEntry> {
  return Object.fromEntries(COMMAND_CENTER_SECTIONS.map((section) => [section.id, emptyCaptureEntry(today)]));
}

export function CommandCenterPage() {
  const [searchParams] = useSearchParams();
  const dailyClose = searchParams.get("workflow") === DAILY_CLOSE_WORKFLOW;
  const followInAppLink = useInAppLinks();
  const businessesQuery = useBusinesses();
  const businessList = businessesQuery.data;
  const { workspace: personal } = usePersonalWorkspace();
  const [chosen, setChosen] = useState<CommandCenterScope | null>(null);
  const scope = effectiveScope(chosen, businessList);
  const itemsQuery = useCommandCenterItems(scope, { enabled: businessesQuery.isSuccess });
  const writes = useItemWrites();
  // A reorder or move just dropped shows before the cache has told its readers.
  const local = writes.localItems?.scope === scope ? writes.localItems.items : undefined;
  const items = local ?? itemsQuery.data ?? NO_ITEMS;
  const itemsLoading = businessesQuery.isSuccess && itemsQuery.isPending;
  const folding = useFoldingPreferences();
  const { unfoldKeys } = folding;

  // Taken when the page opens (not when the program starts), in the default business zone.
  const [defaultAnchor] = useState(() => todayInTimeZone());
  const [entries, setEntries] = useState(() => initialEntries(defaultAnchor));
  const [editingId, setEditingId] = useState<number | null>(null);
  const [seriesOpen, setSeriesOpen] = useState(false);
  const [editingSeriesId, setEditingSeriesId] = useState<number | null>(null);

  useEffect(() => {
    if (!businessList) return;
    const valid = validChosenWorkspace(chosen, businessList);
    if (valid !== chosen) setChosen(valid);
  }, [businessList, chosen]);

  useEffect(() => {
    if (!dailyClose || !businessList) return;
    const target = dailyCloseTarget(businessList);
    if (target === null) return;
    setChosen(target);
    const prefix = collapsePrefix.workspace(effectiveScope(target, businessList));
    unfoldKeys([sectionKey(prefix, "recurring"), procedureGroupKey(prefix, "daily")]);
  }, [dailyClose, businessList, unfoldKeys]);

  const businessMap = useMemo(() => buildBusinessMap(businessList, personal), [businessList, personal]);
  const noBusiness = businessesQuery.isSuccess && businessList?.primary_business_id === null && scope !== "personal";
  const creationDisabled = scope === "all" || noBusiness;
  const saving = creationDisabled || writes.writing;

  const { create, saveEdit: sendEdit } = writes;
  const capture = useCallback(
    async (section: string) => {
      const entry = entries[section];
      const body = captureBody(scope, section, entry);
      if (!body) return;
      setEntries((current) => ({ ...current, [section]: entryAfterCapture(current[section], todayInTimeZone()) }));
      if (await create(body)) return;
      // Refused: what was typed comes back, unless something new was typed meanwhile.
      setEntries((current) => {
        const now = current[section];
        if (now.title !== "" || now.description !== "") return current;
        return { ...current, [section]: { ...now, title: entry.title, description: entry.description } };
      });
    },
    [entries, scope, create],
  );
  const changeEntry = useCallback(
    (section: string, entry: CaptureEntry) => setEntries((current) => ({ ...current, [section]: entry })),
    [],
  );

  // The drop reads the list as it stands at that moment, not as it stood when the drag began.
  const latest = useRef({ scope, items });
  latest.current = { scope, items };
  const { reorder, move } = writes;
  const drop = useCallback(
    (dragged: DraggedItem, target: DropTarget) => {
      const decision = dropDecision(latest.current.scope, dragged, target, latest.current.items);
      if (decision.kind === "reorder") void reorder(latest.current.scope, decision.sectionId, decision.itemIds);
      if (decision.kind === "move") void move(latest.current.scope, decision.itemId, decision.sectionId, decision.position);
    },
    [reorder, move],
  );
  const drag = useItemDrag({ enabled: scope !== "all", onDrop: drop });

  const { saveSeries: sendSeries } = writes;
  const saveSeries = useCallback(
    async (series: CommandCenterItem, draft: ItemDraft) => {
      if (await sendSeries(series, draft)) setEditingSeriesId((current) => (current === series.id ? null : current));
    },
    [sendSeries],
  );
  const closeSeries = useCallback(() => {
    setSeriesOpen(false);
    setEditingSeriesId(null);
  }, []);

  const saveEdit = useCallback(
    async (item: CommandCenterItem, draft: ItemDraft) => {
      if (await sendEdit(item, draft)) setEditingId((current) => (current === item.id ? null : current));
    },
    [sendEdit],
  );
  const actions = useMemo(
    () => ({
      onEdit: (item: CommandCenterItem) => setEditingId(item.id),
      onCancelEdit: () => setEditingId(null),
      onSaveEdit: saveEdit,
      onToggleCompletion: writes.toggleCompletion,
      onDelete: writes.remove,
    }),
    [saveEdit, writes.toggleCompletion, writes.remove],
  );

  const context: ListContext = useMemo(
    () => ({
      businessMap,
      collapsedKeys: folding.collapsedKeys,
      onToggleKey: folding.toggleKey,
      editingId,
      createdIds: writes.createdIds,
      defaultAnchor,
      allWorkspaces: scope === "all",
      actions,
      onStartDrag: scope === "all" ? undefined : drag.startDrag,
    }),
    [
      businessMap,
      folding.collapsedKeys,
      folding.toggleKey,
      editingId,
      writes.createdIds,
      defaultAnchor,
      scope,
      actions,
      drag.startDrag,
    ],
  );

  function chooseWorkspace(value: string) {
    setChosen(value === "all" || value === "personal" ? value : Number(value));
    setEditingId(null);
    closeSeries();
  }

  const bySection = useMemo(() => itemsBySection(items), [items]);
  const prefix = collapsePrefix.workspace(scope);
  const bannerName = dailyCloseName(scope, personal.name, businessList, chosen);

  return (
    <div onClick={followInAppLink}>
      <CardIconSymbols />
      <PageFrame
        title="Command Center"
        actions={
          <>
            <select
              aria-label="Workspace"
              value={String(scope)}
              onChange={(event) => chooseWorkspace(event.target.value)}
              className={`${formSelectClass} w-auto`}
            >
              <option value="all">All</option>
              <option value="personal">{personal.name}</option>
              {(businessList?.businesses ?? [])
                .filter((business) => !business.is_personal)
                .map((business) => (
                  <option key={business.id} value={business.id}>
                    {business.name}
                  </option>
                ))}
            </select>
            {scope !== "all" && (
              <button type="button" onClick={() => setSeriesOpen(true)} className={secondaryButtonClass}>
                Manage recurring series
              </button>
            )}
            {scope === "all" && (
              <div role="group" aria-label="Command Center view" className="flex gap-1">
                {VIEW_MODES.map((mode) => (
                  <button
                    key={mode}
                    type="button"
                    aria-pressed={folding.viewMode === mode}
                    onClick={() => folding.setViewMode(mode)}
                    className={viewButtonClass(folding.viewMode === mode)}
                  >
                    {mode[0].toUpperCase() + mode.slice(1)}
                  </button>
                ))}
              </div>
            )}
          </>
        }
      >
        <div className="space-y-2">
          {noBusiness && (
            <p className="rounded-lg bg-amber-50 p-3 text-sm text-amber-900">
              Create or activate a business to use the Command Center.
            </p>
          )}
          {dailyClose && scope !== "all" && (
            <p role="status" className="rounded-lg bg-emerald-50 p-3 text-sm text-emerald-950">
              <strong>Daily Close workflow:</strong> {`Operating Procedures is open to the Daily group for ${bannerName}.`}
              {!itemsLoading && !hasDailyCloseItem(items) && " No active Daily Close item exists in this workspace yet."}
            </p>
          )}
          {itemsQuery.isError && <p className="rounded-lg bg-red-50 p-3 text-sm text-danger">Command Center could not load.</p>}
          {writes.saveError && (
            <p role="alert" className="rounded-lg bg-red-50 p-3 text-sm text-danger">
              {writes.saveError}
            </p>
          )}
        </div>
        <DragStoreContext.Provider value={drag.store}>
          <SavingContext.Provider value={saving}>
            {scope === "all" ? (
              <AllWorkspacesView
                items={items}
                loading={itemsLoading}
                mode={folding.viewMode}
                collapsedBusinesses={folding.collapsedBusinesses}
                onToggleBusiness={folding.toggleBusiness}
                context={context}
              />
            ) : (
              <div className="grid items-start gap-4 lg:grid-cols-2">
                {COMMAND_CENTER_SECTIONS.map((section) => (
                  <SectionCard
                    key={section.id}
                    section={section}
                    prefix={prefix}
                    items={bySection.get(section.id) ?? NO_ITEMS}
                    loading={itemsLoading}
                    canCreate={!creationDisabled}
                    saving={saving}
                    entry={entries[section.id]}
                    onEntryChange={changeEntry}
                    onCapture={capture}
                    context={context}
                  />
                ))}
              </div>
            )}
            {seriesOpen && scope !== "all" && (
              <RecurringSeriesManager
                scope={scope}
                businessMap={businessMap}
                defaultAnchor={defaultAnchor}
                editingSeriesId={editingSeriesId}
                onEditSeries={setEditingSeriesId}
                onSaveSeries={saveSeries}
                saveError={writes.saveError}
                saving={writes.writing}
                onClose={closeSeries}
              />
            )}
          </SavingContext.Provider>
          <DragPreview items={items} />
        </DragStoreContext.Provider>
      </PageFrame>
    </div>
  );
}

function viewButtonClass(pressed: boolean): string {
  return `min-h-11 rounded-lg border px-3 text-sm font-semibold ${pressed ? "border-ink bg-ink text-surface" : "border-ink/20 bg-surface text-ink"}`;
}

/** Whose daily close the banner names. */
function dailyCloseName(
  scope: CommandCenterScope,
  personalName: string,
  list: { businesses: { id: number; name: string }[]; primary_business_id: number | null } | undefined,
  chosen: CommandCenterScope | null,
): string {
  if (scope === "personal") return personalName;
  const named = (id: unknown) => list?.businesses.find((business) => business.id === id)?.name;
  return named(chosen) ?? named(list?.primary_business_id) ?? "None";
}
