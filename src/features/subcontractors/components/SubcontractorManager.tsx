/**
 * The subcontractor register of one workspace: summary tiles, compliance
 * issues, the list, and the shown subcontractor's detail.
 */
import { useCallback, useMemo, useState } from "react";
import { Plus } from "lucide-react";
import { PageFrame } from "@/components/PageFrame";
import type { ResourceWrite } from "@/records/resourceWrite";
import { useBusinesses } from "@/records/businesses";
import { useProjects } from "@/records/projects";
import {
  useSubcontractorPaymentSummary,
  useSubcontractorView,
  type Subcontractor,
  type SubcontractorWorkspace,
  type ValueList,
} from "@/records/subcontractors";
import { subcontractorWrites } from "@/records/subcontractors/subcontractorWrites";
import { subcontractorSummary } from "../lib/compliance";
import { registerFigures } from "../lib/registerFigures";
import { newSubcontractorBody } from "../lib/subcontractorForms";
import { useSubcontractorWrite } from "../hooks/useSubcontractorWrite";
import { useWriteGroup } from "@/records/writeGroup";
import { ComplianceIssuesSection } from "./ComplianceIssuesSection";
import { NewSubcontractorForm } from "./NewSubcontractorForm";
import { SubcontractorDetailView } from "./SubcontractorDetailView";
import { SubcontractorList } from "./SubcontractorList";
import { SummaryTiles } from "./Tiles";

/** Written on every change of the workspace choice; the page starts from the primary business regardless. */
export const SUBCONTRACTOR_WORKSPACE_KEY = "project-velmora-subcontractor-workspace";

const EMPTY: Subcontractor[] = [];

function storeWorkspace(workspace: SubcontractorWorkspace) {
  try {
    window.localStorage.setItem(SUBCONTRACTOR_WORKSPACE_KEY, String(workspace));
  } catch {
    // storage unavailable: the choice simply is not remembered
  }
}

export function SubcontractorManager() {
  const [workspaceChoice, setWorkspaceChoice] = useState<SubcontractorWorkspace | null>(null);
  const [selectedId, setSelectedId] = useState<number | null>(null);
  const [newOpen, setNewOpen] = useState(false);
  const [showArchived, setShowArchived] = useState(false);
  const [selectionMode, setSelectionMode] = useState(false);
  const [selectedIssues, setSelectedIssues] = useState<Set<string>>(() => new Set());
  const create = useSubcontractorWrite(subcontractorWrites.create);
  const preferred = useSubcontractorWrite(subcontractorWrites.update);
  const archive = useSubcontractorWrite(subcontractorWrites.archive);
  const restore = useSubcontractorWrite(subcontractorWrites.restore);
  const deletion = useSubcontractorWrite(subcontractorWrites.deletePermanently);
  // The shown subcontractor's actions wait for one another and share one error line.
  const lifecycle = useWriteGroup([preferred, archive, restore, deletion]);
  const { clearErrors: clearLifecycleErrors } = lifecycle;

  const businessesQuery = useBusinesses();
  const businessList = businessesQuery.data;
  const workspace: SubcontractorWorkspace = workspaceChoice ?? businessList?.primary_business_id ?? "all";
  const ready = businessList !== undefined;
  const registerQuery = useSubcontractorView(workspace, showArchived, { enabled: ready });
  const summaryQuery = useSubcontractorPaymentSummary();
  const projectsQuery = useProjects(workspace, false, { enabled: ready });

  const businesses = useMemo(() => businessList?.businesses ?? [], [businessList]);
  const businessesById = useMemo(() => new Map(businesses.map((business) => [business.id, business])), [businesses]);
  const businessOptions: ValueList = useMemo(
    () => businesses.map((business) => [String(business.id), business.name] as const),
    [businesses],
  );
  const answer = registerQuery.data ?? EMPTY;
  const { listed, issues } = useMemo(
    () => registerFigures(answer, showArchived, businessesById),
    [answer, showArchived, businessesById],
  );
  const summary = useMemo(() => subcontractorSummary(listed, summaryQuery.data?.paid_this_year), [listed, summaryQuery.data]);
  const shown = listed.find((entry) => entry.id === selectedId) ?? listed[0] ?? null;
  // Stable, so the list's rows keep their drawing when the page around them changes.
  const select = useCallback(
    (id: number | null) => {
      setSelectedId(id);
      clearLifecycleErrors();
    },
    [clearLifecycleErrors],
  );

  const chooseWorkspace = (value: string) => {
    const next: SubcontractorWorkspace = value === "all" ? "all" : Number(value);
    setWorkspaceChoice(next);
    select(null);
    storeWorkspace(next);
  };
  const chooseView = (archived: boolean) => {
    setShowArchived(archived);
    select(null);
  };
  const newFormBusiness = typeof workspace === "number" ? workspace : (businesses[0]?.id ?? 0);

  // What follows a lifecycle write waits for the lists it refreshes, so the selection lands on what they show.
  const runLifecycle = async <TInput,>(write: ResourceWrite<TInput, unknown>, input: TInput, after?: () => void) => {
    if (await lifecycle.start(write, input)) after?.();
  };
  const addSubcontractor = async (businessId: number, companyName: string, trade: string) => {
    if (create.isPending) return;
    const outcome = await create.run(newSubcontractorBody(businessId, companyName, trade));
    if (!outcome.ok) return;
    setNewOpen(false);
    setSelectedId(outcome.value.id);
  };

  return (
    <PageFrame
      title="Subcontractor Manager"
      titleAccessory={
        !showArchived && (
          <button type="button" data-header-variant="primary" aria-expanded={newOpen} onClick={() => setNewOpen((open) => !open)}>
            <Plus aria-hidden="true" className="h-4 w-4" />
            New Subcontractor
          </button>
        )
      }
      actions={
        <>
          <select
            aria-label="Workspace"
            data-header-control=""
            value={String(workspace)}
            onChange={(event) => chooseWorkspace(event.target.value)}
          >
            <option value="all">All Businesses</option>
            {businesses.map((business) => (
              <option key={business.id} value={String(business.id)}>
                {business.name}
              </option>
            ))}
          </select>
          <div data-header-segments="" className="flex">
            <button type="button" aria-pressed={!showArchived} onClick={() => chooseView(false)}>
              Active
            </button>
            <button type="button" aria-pressed={showArchived} onClick={() => chooseView(true)}>
              Archived
            </button>
          </div>
        </>
      }
    >
      <SummaryTiles summary={summary} />
      <ComplianceIssuesSection
        issues={issues}
        selectionMode={selectionMode}
        selected={selectedIssues}
        onSelectionModeChange={setSelectionMode}
        onSelectedChange={setSelectedIssues}
      />
      {newOpen && !showArchived && (
        <NewSubcontractorForm
          key={newFormBusiness}
          initialBusinessId={newFormBusiness}
          businessOptions={businessOptions}
          isSaving={create.isPending}
          error={create.error}
          onCreate={(businessId, companyName, trade) => void addSubcontractor(businessId, companyName, trade)}
        />
      )}
      <div className="grid gap-6 lg:grid-cols-[360px_minmax(0,1fr)]">
        <SubcontractorList
          key={`${workspace}-${showArchived}`}
          subcontractors={listed}
          shownId={shown?.id ?? null}
          showArchived={showArchived}
          businessesById={businessesById}
          onSelect={select}
        />
        <div>
          {shown ? (
            <SubcontractorDetailView
              key={shown.id}
              subcontractorId={shown.id}
              businesses={businessesById}
              businessOptions={businessOptions}
              projects={projectsQuery.data ?? []}
              lifecycle={{
                busy: lifecycle.busy,
                error: lifecycle.error,
                onTogglePreferred: () =>
                  void runLifecycle(preferred, { subcontractorId: shown.id, changes: { preferred: !shown.preferred } }),
                onArchive: () => {
                  if (!window.confirm(`Archive ${shown.company_name}? Payment, document, and project history will be preserved.`))
                    return;
                  void runLifecycle(archive, shown.id, () => setSelectedId(null));
                },
                onRestore: () =>
                  void runLifecycle(restore, shown.id, () => {
                    setShowArchived(false);
                    setSelectedId(shown.id);
                  }),
                onDelete: () => {
                  if (!window.confirm(`Permanently delete ${shown.company_name}? This cannot be undone.`)) return;
                  void runLifecycle(deletion, shown.id, () => setSelectedId(null));
                },
              }}
            />
          ) : (
            <p className="text-sm text-graphite">Select a subcontractor to view details.</p>
          )}
        </div>
      </div>
    </PageFrame>
  );
}
