/**
 * The leads of every workspace in two sections, Active and Archived: search,
 * the new-lead form and the lead editor, activities, conversion into a
 * project, archive, restore and deletion, the leads colour, and the copy of
 * follow-ups and appointments in the business's external calendar.
 */
import { useMemo, useState } from "react";
import { useNavigate } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { ErrorNotice, formInputClass } from "@/components/form";
import { PageFrame } from "@/components/PageFrame";
import { preloadRoute } from "@/lib/routePreload";
import { useBusinesses } from "@/records/businesses";
import {
  archiveLead,
  convertLead,
  createLead,
  deleteLead,
  type Lead,
  type LeadActivity,
  type LeadInput,
  restoreLead,
  updateLead,
} from "@/records/leads";
import { refreshLeadQueries } from "./api/refreshLeadQueries";
import { useLeadList } from "./api/routeLeadList";
import { LeadCalendarControls } from "./calendar-sync/components/LeadCalendarControls";
import { useLeadCalendarSync } from "./calendar-sync/hooks/useLeadCalendarSync";
import { ArchiveLeadDialog } from "./components/ArchiveLeadDialog";
import { DeleteLeadDialog } from "./components/DeleteLeadDialog";
import { LeadCard } from "./components/LeadCard";
import { LeadEditor } from "./components/LeadEditor";
import { LeadSection } from "./components/LeadSection";
import { LeadsColorButton } from "./components/LeadsColorButton";
import { LogLeadActivityDialog } from "./components/LogLeadActivityDialog";
import { PagedLeadList } from "./components/PagedLeadList";
import { useLeadAddress } from "./hooks/useLeadAddress";
import { useSectionFlag } from "./hooks/useSectionFlag";
import { activityTimeZone } from "./lib/activityForms";
import { NEW_LEAD_DEFAULTS, defaultBusinessId, editorValuesOf } from "./lib/leadEditorValues";
import { leadErrorText } from "./lib/leadErrorText";
import { allExpanded, emptyActiveText, emptyArchivedText, leadSections } from "./lib/leadSections";
import { ACTIVE_SECTION_KEY, ARCHIVED_SECTION_KEY } from "./lib/sectionFlags";

export { refreshLeadQueries } from "./api/refreshLeadQueries";
export { calendarSyncResultMessage } from "./calendar-sync/lib/calendarSyncResultMessage";
export { leadErrorText } from "./lib/leadErrorText";

type Pending = "convert" | "archive" | "restore" | "delete" | "save" | null;

export function LeadsPage() {
  const queryClient = useQueryClient();
  const navigate = useNavigate();
  const leadsQuery = useLeadList();
  const businessesQuery = useBusinesses();
  const leads = leadsQuery.data;
  const businessList = businessesQuery.data;
  const businesses = useMemo(() => (businessList?.businesses ?? []).filter((business) => !business.is_personal), [businessList]);

  const [editingId, setEditingId] = useState<number | null>(null);
  const [newLeadOpen, setNewLeadOpen] = useState(false);
  const [activityLead, setActivityLead] = useState<Lead | null>(null);
  const [expanded, setExpanded] = useState<ReadonlySet<number>>(() => new Set());
  const [deleteTarget, setDeleteTarget] = useState<Lead | null>(null);
  const [archiveTarget, setArchiveTarget] = useState<Lead | null>(null);
  const [search, setSearch] = useState("");
  const [activeOpen, setActiveOpen] = useSectionFlag(ACTIVE_SECTION_KEY, true);
  const [archivedOpen, setArchivedOpen] = useSectionFlag(ARCHIVED_SECTION_KEY, false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [pending, setPending] = useState<Pending>(null);
  const calendarSync = useLeadCalendarSync(setNotice);

  const sections = useMemo(() => leadSections(leads ?? [], search), [leads, search]);
  const everyExpanded = allExpanded(leads ?? [], expanded);
  const refresh = (...touchedLeadIds: number[]) => refreshLeadQueries(queryClient, touchedLeadIds);

  useLeadAddress(leads, (lead) => {
    setEditingId(lead.id);
    setSearch("");
    if (lead.archived_at) setArchivedOpen(true);
    else setActiveOpen(true);
  });

  /** Runs one write; a failure goes to the error line (and to `onFailure`), the page otherwise stays as it was. */
  async function run(kind: Pending, write: () => Promise<void>, onFailure?: (message: string) => void) {
    setPending(kind);
    try {
      await write();
    } catch (failure) {
      const message = leadErrorText(failure);
      setError(message);
      onFailure?.(message);
    } finally {
      setPending(null);
    }
  }

  const saveNew = (body: LeadInput) =>
    run("save", async () => {
      await createLead(body);
      setError(null);
      setNewLeadOpen(false);
      await refresh();
    });

  const saveEdit = (lead: Lead, body: LeadInput) =>
    run("save", async () => {
      await updateLead(lead.id, body);
      setError(null);
      setEditingId(null);
      await refresh(lead.id);
    });

  const convert = (lead: Lead) =>
    run("convert", async () => {
      // The navigation waits for the projects page's code: it loads while the conversion and the refresh run.
      preloadRoute("/app/projects");
      const { project_id } = await convertLead(lead.id);
      await refresh(lead.id);
      navigate(`/app/projects?projectId=${project_id}`, { replace: true });
    });

  const restore = (lead: Lead) =>
    run("restore", async () => {
      await restoreLead(lead.id);
      setError(null);
      await refresh(lead.id);
    });

  const [dialogError, setDialogError] = useState<string | null>(null);
  const confirmArchive = (lead: Lead) =>
    run(
      "archive",
      async () => {
        await archiveLead(lead.id);
        setError(null);
        setDialogError(null);
        setArchiveTarget(null);
        await refresh(lead.id);
        setNotice("Lead archived. Linked calendar items are queued for cleanup.");
      },
      setDialogError,
    );

  const confirmDelete = (lead: Lead) =>
    run(
      "delete",
      async () => {
        await deleteLead(lead.id);
        setError(null);
        setDialogError(null);
        setDeleteTarget(null);
        await refresh(lead.id);
      },
      setDialogError,
    );

  async function activitySaved(lead: Lead, activity: LeadActivity) {
    setActivityLead(lead);
    setExpanded((current) => new Set(current).add(lead.id));
    await refresh(lead.id);
    setNotice(
      activity.calendar_event_id !== null
        ? "Activity saved. Scheduled item created. 1 Calendar Synchronization change pending."
        : "Activity saved.",
    );
  }

  function toggle(leadId: number) {
    setExpanded((current) => {
      const next = new Set(current);
      if (!next.delete(leadId)) next.add(leadId);
      return next;
    });
  }

  const timeZoneOf = (lead: Lead) => {
    const primary = businessList?.businesses.find((business) => business.id === defaultBusinessId(businessList));
    return activityTimeZone(
      businessList?.businesses.find((business) => business.id === lead.business_id)?.timezone,
      primary?.timezone,
    );
  };

  const renderLead = (lead: Lead) =>
    lead.id === editingId ? (
      <LeadEditor
        key={`editor-${lead.id}`}
        businesses={businesses}
        initial={editorValuesOf(lead)}
        saving={pending === "save"}
        onCancel={() => setEditingId(null)}
        onSave={(body) => void saveEdit(lead, body)}
        onLogActivity={() => setActivityLead(lead)}
      />
    ) : (
      <LeadCard
        key={lead.id}
        lead={lead}
        expanded={expanded.has(lead.id)}
        deleting={pending === "delete"}
        converting={pending === "convert"}
        archiving={pending === "archive"}
        restoring={pending === "restore"}
        onToggle={() => toggle(lead.id)}
        onEdit={() => setEditingId(lead.id)}
        onLogActivity={() => setActivityLead(lead)}
        onConvert={() => void convert(lead)}
        onOpenProject={() => navigate(`/app/projects?projectId=${lead.converted_project_id}`)}
        onArchive={() => {
          setError(null);
          setDialogError(null);
          setArchiveTarget(lead);
        }}
        onRestore={() => void restore(lead)}
        onDelete={() => {
          setError(null);
          setDialogError(null);
          setDeleteTarget(lead);
        }}
      />
    );

  const loaded = leadsQuery.isSuccess || leadsQuery.isError;
  return (
    <PageFrame
      title="Leads"
      headerContent={
        <div className="flex flex-wrap items-center gap-2">
          <button type="button" data-header-variant="primary" onClick={() => setNewLeadOpen(true)}>
            <Plus aria-hidden="true" className="h-4 w-4" />
            New Lead
          </button>
          <LeadsColorButton />
          <LeadCalendarControls sync={calendarSync} />
        </div>
      }
    >
      {notice && (
        <p role="status" className="rounded-lg border border-green-200 bg-green-50 px-4 py-3 text-sm text-green-800">
          {notice}
        </p>
      )}
      {error && !deleteTarget && <ErrorNotice>{error}</ErrorNotice>}
      {newLeadOpen && (
        <LeadEditor
          businesses={businesses}
          initial={{
            ...NEW_LEAD_DEFAULTS,
            business_id: defaultBusinessId(businessList ? { ...businessList, businesses } : undefined),
          }}
          saving={pending === "save"}
          onCancel={() => setNewLeadOpen(false)}
          onSave={(body) => void saveNew(body)}
        />
      )}
      {(leads?.length ?? 0) > 0 && (
        <div data-page-toolbar="" className="flex flex-wrap items-center gap-2">
          <label className="min-w-0 flex-1">
            <span className="sr-only">Search leads</span>
            <input
              type="search"
              data-header-control=""
              placeholder="Search leads"
              className={formInputClass}
              value={search}
              onChange={(event) => setSearch(event.target.value)}
            />
          </label>
          <button
            type="button"
            onClick={() => setExpanded(everyExpanded ? new Set() : new Set((leads ?? []).map((lead) => lead.id)))}
          >
            {everyExpanded ? "Collapse All" : "Expand All"}
          </button>
        </div>
      )}
      <LeadSection
        title="Active"
        count={sections.active.length}
        expanded={activeOpen}
        onToggle={() => setActiveOpen(!activeOpen)}
      >
        <PagedLeadList
          leads={sections.active}
          emptyText={loaded ? emptyActiveText(search) : null}
          pinnedId={editingId}
          renderLead={renderLead}
        />
      </LeadSection>
      <LeadSection
        title="Archived"
        count={sections.archivedTotal}
        expanded={archivedOpen}
        onToggle={() => setArchivedOpen(!archivedOpen)}
      >
        <PagedLeadList
          leads={sections.archived}
          emptyText={loaded ? emptyArchivedText(search, sections.archivedTotal) : null}
          pinnedId={editingId}
          renderLead={renderLead}
        />
      </LeadSection>
      {leadsQuery.isPending && <p className="mt-6 text-sm text-graphite">Loading leads</p>}
      {activityLead && (
        <LogLeadActivityDialog
          key={activityLead.id}
          lead={activityLead}
          businessTimezone={timeZoneOf(activityLead)}
          onClose={() => setActivityLead(null)}
          onSaved={activitySaved}
        />
      )}
      {deleteTarget && (
        <DeleteLeadDialog
          lead={deleteTarget}
          isDeleting={pending === "delete"}
          error={dialogError}
          onCancel={() => setDeleteTarget(null)}
          onConfirm={() => void confirmDelete(deleteTarget)}
        />
      )}
      {archiveTarget && (
        <ArchiveLeadDialog
          lead={archiveTarget}
          isArchiving={pending === "archive"}
          error={dialogError}
          onCancel={() => setArchiveTarget(null)}
          onConfirm={() => void confirmArchive(archiveTarget)}
        />
      )}
    </PageFrame>
  );
}
