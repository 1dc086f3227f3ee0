/**
 * The leads page's calendar synchronization: the primary business's
 * destination (loaded, chosen and stored), the pending count, and the run
 * started by "Sync Lead Calendar". Every outcome goes to the page's notice.
 */
import { useDeferredValue, useMemo, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import {
  businessKeys,
  getBusinesses,
  updateBusiness,
  useBusinesses,
  type Business,
  type BusinessList,
} from "@/records/businesses";
import { loadWritableDestinations, type CalendarDestination } from "@/features/calendar/sync/calendarSynchronization";
import { externalEventOperations } from "@/features/calendar/sync/engine";
import { todayInTimeZone } from "@/lib/calendarDate";
import { weakMemo } from "@/lib/weakMemo";
import { useCommandCenterItems, type CommandCenterItem } from "@/records/commandCenter";
import { type Lead } from "@/records/leads";
import { LEAD_SAVE_FAILED_TEXT } from "@/records/leads/leadWrites";
import { useResourceWrite, writeOptions } from "@/records/resourceWrite";
import { refreshLeadQueries } from "../../api/refreshLeadQueries";
import { useLeadList } from "../../api/routeLeadList";
import { leadErrorText } from "../../lib/leadErrorText";
import {
  activitiesInLeadOrder,
  knowsActivitiesOf,
  readLeadCalendarActivities,
  useLeadCalendarActivities,
  type LeadActivitiesByLead,
} from "../../api/leadCalendarActivities";
import { calendarSyncResultMessage } from "../lib/calendarSyncResultMessage";
import { countPendingLeadCalendarChanges, leadIdsToSync, type SyncBusiness } from "../lib/leadCalendarItems";
import { runLeadCalendarSync } from "../lib/leadCalendarWrites";

export const BUSINESS_REQUIRED_MESSAGE = "A business is required before lead follow-ups can sync.";
export const NO_DESTINATIONS_MESSAGE =
  "No writable calendar destinations are available. Connect an account or enable a writable calendar, then try again.";
export const CHOOSE_AVAILABLE_MESSAGE = "Choose an available destination from the selector beside Sync Lead Calendar.";

/** The business whose id is the list's primary one, else the first, else null. */
export function primaryBusinessOf(list: BusinessList | undefined): Business | null {
  if (!list) return null;
  return list.businesses.find((business) => business.id === list.primary_business_id) ?? list.businesses[0] ?? null;
}

/**
 * The pending count of the page's lists on the business's `day`, kept while the lists are the same objects: a later
 * visit with unchanged answers does not go over every lead again. Counted at the current moment, which is in `day`
 * (a count taken across midnight is only asked for again under the next day's key).
 */
const pendingOnDay = weakMemo(
  (
    leads: readonly Lead[],
    items: readonly CommandCenterItem[],
    byLead: LeadActivitiesByLead | undefined,
    business: SyncBusiness,
    _day: string,
  ) => {
    const activities = activitiesInLeadOrder(byLead, leads);
    const known = byLead !== undefined && knowsActivitiesOf(byLead, leadIdsToSync(leads, business));
    return { count: countPendingLeadCalendarChanges(leads, items, activities, business, new Date(), known) };
  },
);

export function useLeadCalendarSync(setNotice: (notice: string | null) => void) {
  const queryClient = useQueryClient();
  const leadsQuery = useLeadList();
  const businessesQuery = useBusinesses();
  // Asked for once the lead list has come: at a large business the items are a long answer too, and read
  // beside the list they would be parsed, and counted, between the list's answer and its first rows.
  const itemsQuery = useCommandCenterItems("all", { enabled: !leadsQuery.isPending });
  // Read by a run, not on open: see leadCalendarActivities.
  const activitiesQuery = useLeadCalendarActivities();

  const [destinations, setDestinations] = useState<CalendarDestination[]>([]);
  const [selectorBusinessId, setSelectorBusinessId] = useState<number | null>(null);

  const business = primaryBusinessOf(businessesQuery.data);
  const leads = leadsQuery.data ?? [];
  const items = itemsQuery.data ?? [];
  // Counted once the command-center items are known too: without them the count is partial.
  const itemsPending = itemsQuery.isPending;
  const countInputs = useMemo(
    () =>
      business && !itemsPending
        ? { leads: leadsQuery.data ?? [], items: itemsQuery.data ?? [], byLead: activitiesQuery.data, business }
        : null,
    [leadsQuery.data, itemsQuery.data, activitiesQuery.data, business, itemsPending],
  );
  // The count goes over every lead: it is taken in a render of its own once the page is drawn, so that
  // a large business's rows, held from an earlier visit, do not wait for it.
  const counted = useDeferredValue(countInputs, null);
  const pending = counted
    ? pendingOnDay(counted.leads, counted.items, counted.byLead, counted.business, todayInTimeZone(counted.business.timezone))
        .count
    : 0;
  // A run needs the items: until they have been asked for and answered (or failed), it waits.
  const loading = [leadsQuery, businessesQuery, itemsQuery].some((query) => query.isFetching) || itemsPending;

  /** Access first, then the destinations; the selector opens for the business even when none exist. */
  async function loadLeadCalendarDestinations(businessId: number): Promise<CalendarDestination[]> {
    const list = await loadWritableDestinations();
    setDestinations(list);
    setSelectorBusinessId(businessId);
    if (list.length === 0) throw new Error(NO_DESTINATIONS_MESSAGE);
    return list;
  }

  async function openDestinations() {
    if (!business) return;
    setNotice(null);
    try {
      await loadLeadCalendarDestinations(business.id);
    } catch (failure) {
      setNotice(leadErrorText(failure));
    }
  }

  const destinationWrite = useResourceWrite(
    writeOptions({
      write: ({ businessId, destination }: { businessId: number; destination: CalendarDestination }) =>
        updateBusiness(businessId, { apple_calendar_id: destination.id, apple_calendar_name: destination.title }),
      failureText: LEAD_SAVE_FAILED_TEXT,
      refreshes: [businessKeys.all],
    }),
  );

  async function chooseLeadCalendarDestination(destinationId: string) {
    const destination = destinations.find((candidate) => candidate.id === destinationId);
    if (!business || !destination) {
      setNotice(CHOOSE_AVAILABLE_MESSAGE);
      return;
    }
    setNotice(null);
    const outcome = await destinationWrite.run({ businessId: business.id, destination });
    setNotice(
      outcome.ok
        ? `${business.name} will sync project timeline tasks and lead calendar items to ${destination.title}.`
        : outcome.error,
    );
  }

  // A run writes the business's events and its link map, then reads the lead lists again; it answers the notice.
  const runWrite = useResourceWrite(
    writeOptions({
      write: (snapshot: { leads: Lead[]; items: CommandCenterItem[] }) => runSync(snapshot),
      failureText: LEAD_SAVE_FAILED_TEXT,
    }),
  );

  async function syncLeadCalendar() {
    setNotice(null);
    // The run works on the lists cached now; the business is read again in it.
    const outcome = await runWrite.run({ leads, items });
    setNotice(outcome.ok ? outcome.value : outcome.error);
  }

  async function runSync(snapshot: { leads: Lead[]; items: CommandCenterItem[] }): Promise<string> {
    if (!business) throw new Error(BUSINESS_REQUIRED_MESSAGE);
    const available = await loadLeadCalendarDestinations(business.id);
    // Another window or user may have stored a newer link map or destination
    // since the list was cached: run on the service's current business.
    const freshList = await getBusinesses();
    queryClient.setQueryData(businessKeys.all, freshList);
    const current = freshList.businesses.find((candidate) => candidate.id === business.id);
    if (!current) throw new Error(BUSINESS_REQUIRED_MESSAGE);
    const destination = current.apple_calendar_id;
    const writable = Boolean(destination) && available.some((candidate) => candidate.id === destination);
    // The appointments are read now, for this business's live leads only, a few requests at a time;
    // not when the run can write nothing and what is known already shows something pending.
    const knownPending = countPendingLeadCalendarChanges(snapshot.leads, snapshot.items, [], current, new Date(), false) > 0;
    const activities =
      !writable && knownPending
        ? []
        : activitiesInLeadOrder(
            await readLeadCalendarActivities(queryClient, leadIdsToSync(snapshot.leads, current)),
            snapshot.leads,
          );
    let successes = 0;
    const failures: string[] = [];
    if (knownPending || countPendingLeadCalendarChanges(snapshot.leads, snapshot.items, activities, current) > 0) {
      if (!destination) {
        failures.push(`${current.name}: Use the destination selector beside Sync Lead Calendar to choose a calendar.`);
      } else if (!available.some((candidate) => candidate.id === destination)) {
        failures.push(
          `${current.name}: The selected calendar destination is no longer available. Use the selector beside Sync Lead Calendar to choose another.`,
        );
      } else {
        const summary = await runLeadCalendarSync(snapshot.leads, snapshot.items, activities, current, {
          ...externalEventOperations,
          persistState: (text) => updateBusiness(current.id, { lead_calendar_sync_state: text }),
        });
        successes += summary.successes;
        failures.push(...summary.failures);
      }
    }
    await refreshLeadQueries(queryClient);
    return calendarSyncResultMessage(successes, failures);
  }

  return {
    business,
    pending,
    loading,
    running: runWrite.isPending,
    savingDestination: destinationWrite.isPending,
    destinations,
    selectorOpen: business !== null && selectorBusinessId === business.id,
    openDestinations,
    chooseLeadCalendarDestination,
    syncLeadCalendar,
  };
}

export type LeadCalendarSync = ReturnType<typeof useLeadCalendarSync>;
