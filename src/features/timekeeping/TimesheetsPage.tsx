/**
 * The timesheets page: everyone's own week, administrators' Daily Timesheets
 * of any employee, and the owner's master view, for one business at a time.
 */
import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { PageFrame } from "@/components/PageFrame";
import { useBusinesses } from "@/records/businesses";
import { useCurrentUser } from "@/lib/currentUser";
import { timekeepingQueries } from "@/records/timekeeping";
import { DailyTimesheets } from "./components/DailyTimesheets";
import { MasterTimesheet } from "./components/MasterTimesheet";
import { WeeklyTimesheet } from "./components/WeeklyTimesheet";
import { businessInUse, shownView, timesheetZone, viewChoices, type TimesheetView } from "./lib/timesheetView";

export function TimesheetsPage() {
  const user = useCurrentUser();
  const businesses = useBusinesses();
  const [chosenView, setChosenView] = useState<TimesheetView | null>(null);
  const [chosenBusiness, setChosenBusiness] = useState<number | null>(null);
  const view = user.data ? shownView(user.data, chosenView) : null;
  const mine = useQuery({ ...timekeepingQueries.mine(), enabled: view === "mine" });
  const businessId = businessInUse(businesses.data, chosenBusiness);
  const zone = timesheetZone(businesses.data, businessId, mine.data);
  const business = businesses.data?.businesses.find((entry) => entry.id === businessId);
  const choices = user.data ? viewChoices(user.data) : [];

  const actions = (
    <>
      {choices.length > 0 && (
        <div role="group" aria-label="Timesheet View" className="flex gap-1">
          {choices.map((choice) => (
            <button
              key={choice.view}
              type="button"
              aria-pressed={view === choice.view}
              onClick={() => setChosenView(choice.view)}
            >
              {choice.label}
            </button>
          ))}
        </div>
      )}
      {user.data && (
        <label>
          <span className="sr-only">Workspace</span>
          <select value={businessId ?? ""} onChange={(event) => setChosenBusiness(Number(event.target.value))}>
            {businessId === null && <option value="" />}
            {(businesses.data?.businesses ?? []).map((entry) => (
              <option key={entry.id} value={entry.id}>
                {entry.name}
              </option>
            ))}
          </select>
        </label>
      )}
    </>
  );

  function body() {
    if (user.isPending) return <p>Loading…</p>;
    if (user.isError) return <p role="alert">Unable To Load Timesheet.</p>;
    if (view === "daily")
      return businessId === null ? null : <DailyTimesheets key={businessId} businessId={businessId} timezone={zone} />;
    if (view === "master")
      return business ? (
        <MasterTimesheet key={business.id} businessId={business.id} timezone={zone} businessName={business.name} />
      ) : null;
    return (
      <>
        {mine.isError && <p role="alert">Unable to load your timesheet. Please refresh.</p>}
        <WeeklyTimesheet
          key={businessId ?? "none"}
          entries={(mine.data ?? []).filter((entry) => entry.business_id === businessId)}
          timezone={zone}
          loading={mine.isPending || businesses.isPending}
        />
      </>
    );
  }

  return (
    <PageFrame title="Timesheet" actions={actions}>
      {businesses.isError && <p role="alert">Unable to load companies. Please refresh.</p>}
      {body()}
    </PageFrame>
  );
}
