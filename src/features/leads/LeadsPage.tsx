/**
 * The leads of every workspace in two sections, Active and Archived: search,
 * the new-lead form and the lead editor, activities, conversion into a
 * project, archive, restore and deletion, the leads colour, and the copy of
 * follow-ups and appointments in the business's external calendar.
 */
import { useCallback, useMemo, useReducer } from "react";
import { useNavigate } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { ErrorNotice, formInputClass } from "@/components/form";
import { PageFrame } from "@/components/PageFrame";
import { useBusinesses } from "@/records/businesses";
import type { Lead, LeadActivity } from "@/records/leads";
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
import { useLeadWrites } from "./hooks/useLeadWrites";
import { useSectionFlag } from "./hooks/useSectionFlag";
import { activityTimeZone } from "./lib/activityForms";
import { NEW_LEAD_DEFAULTS, defaultBusinessId, editorValuesOf } from "./lib/leadEditorValues";
import { allExpanded, emptyActiveText, emptyArchivedText, leadSections } from "./lib/leadSections";
import { INITIAL_LEADS_PAGE_STATE, leadsPageReducer } from "./lib/leadsPageState";
import { ACTIVE_SECTION_KEY, ARCHIVED_SECTION_KEY } from "./lib/sectionFlags";

export { refreshLeadQueries } from "./api/refreshLeadQueries";
export { calendarSyncResultMessage } from "./calendar-sync/lib/calendarSyncResultMessage";

export function LeadsPage() {
  const queryClient = useQueryClient();
  const navigate = useNavigate();
  const leadsQuery = useLeadList();
  const businessesQuery = useBusinesses();
  const leads = leadsQuery.data;
  const businessList = businessesQuery.data;
  const businesses = useMemo(() => (businessList?.businesses ?? []).filter((business) => !business.is_personal), [businessList]);

  const [state, dispatch] = useReducer(leadsPageReducer, INITIAL_LEADS_PAGE_STATE);
  const { editingId, newLeadOpen, activityLead, expanded, deleteTarget, archiveTarget, search, notice } = state;
  const [activeOpen, setActiveOpen] = useSectionFlag(ACTIVE_SECTION_KEY, true);
  const [archivedOpen, setArchivedOpen] = useSectionFlag(ARCHIVED_SECTION_KEY, false);
  const setNotice = useCallback((text: string | null) => dispatch({ type: "notice", text }), []);
  const calendarSync = useLeadCalendarSync(setNotice);
  const writes = useLeadWrites({
    onCreated: () => dispatch({ type: "closeNewLead" }),
    onEdited: () => dispatch({ type: "stopEditing" }),
    onArchived: () => dispatch({ type: "closeArchive" }),
    onDeleted: () => dispatch({ type: "closeDelete" }),
    setNotice,
  });

  const sections = useMemo(() => leadSections(leads ?? [], search), [leads, search]);
  const everyExpanded = allExpanded(leads ?? [], expanded);

  useLeadAddress(leads, (lead) => {
    dispatch({ type: "openAddressed", leadId: lead.id });
    if (lead.archived_at) setArchivedOpen(true);
    else setActiveOpen(true);
  });

  async function activitySaved(lead: Lead, activity: LeadActivity) {
    dispatch({ type: "activityLogged", lead });
    await refreshLeadQueries(queryClient, [lead.id]);
    setNotice(
      activity.calendar_event_id !== null
        ? "Activity saved. Scheduled item created. 1 Calendar Synchronization change pending."
        : "Activity saved.",
    );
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
        saving={writes.saving}
        onCancel={() => dispatch({ type: "stopEditing" })}
        onSave={(body) => writes.saveEdit(lead, body)}
        onLogActivity={() => dispatch({ type: "logActivity", lead })}
      />
    ) : (
      <LeadCard
        key={lead.id}
        lead={lead}
        expanded={expanded.has(lead.id)}
        deleting={writes.deleting}
        converting={writes.converting}
        archiving={writes.archiving}
        restoring={writes.restoring}
        onToggle={() => dispatch({ type: "toggle", leadId: lead.id })}
        onEdit={() => dispatch({ type: "edit", leadId: lead.id })}
        onLogActivity={() => dispatch({ type: "logActivity", lead })}
        onConvert={() => void writes.convert(lead)}
        onOpenProject={() => navigate(`/app/projects?projectId=${lead.converted_project_id}`)}
        onArchive={() => {
          writes.clearErrors();
          dispatch({ type: "askArchive", lead });
        }}
        onRestore={() => writes.restore(lead)}
        onDelete={() => {
          writes.clearErrors();
          dispatch({ type: "askDelete", lead });
        }}
      />
    );

  const loaded = leadsQuery.isSuccess || leadsQuery.isError;
  return (
    <PageFrame
      title="Leads"
      headerContent={
        <div className="flex flex-wrap items-center gap-2">
          <button type="button" data-header-variant="primary" onClick={() => dispatch({ type: "openNewLead" })}>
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
      {writes.error && !deleteTarget && <ErrorNotice>{writes.error}</ErrorNotice>}
      {newLeadOpen && (
        <LeadEditor
          businesses={businesses}
          initial={{
            ...NEW_LEAD_DEFAULTS,
            business_id: defaultBusinessId(businessList ? { ...businessList, businesses } : undefined),
          }}
          saving={writes.saving}
          onCancel={() => dispatch({ type: "closeNewLead" })}
          onSave={writes.saveNew}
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
              onChange={(event) => dispatch({ type: "search", text: event.target.value })}
            />
          </label>
          <button
            type="button"
            onClick={() =>
              dispatch(
                everyExpanded ? { type: "collapseAll" } : { type: "expandAll", leadIds: (leads ?? []).map((lead) => lead.id) },
              )
            }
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
          onClose={() => dispatch({ type: "closeActivity" })}
          onSaved={activitySaved}
        />
      )}
      {deleteTarget && (
        <DeleteLeadDialog
          lead={deleteTarget}
          isDeleting={writes.deleting}
          error={writes.removeError}
          onCancel={() => dispatch({ type: "closeDelete" })}
          onConfirm={() => writes.remove(deleteTarget)}
        />
      )}
      {archiveTarget && (
        <ArchiveLeadDialog
          lead={archiveTarget}
          isArchiving={writes.archiving}
          error={writes.archiveError}
          onCancel={() => dispatch({ type: "closeArchive" })}
          onConfirm={() => void writes.archive(archiveTarget)}
        />
      )}
    </PageFrame>
  );
}
