/**
 * The editor's "Calendar Synchronization" section: the checkbox, the
 * destination button with its chooser, the calendar connections to make and
 * the synchronization message.
 */
import { useMemo, useState } from "react";
import { Check } from "lucide-react";
import { formButtonClass, formInputClass } from "@/components/form";
import { useAndroidBackLayer } from "@/lib/mobile/androidBackLayers";
import type { CalendarProviderConnection, CalendarProviderWord } from "@/records/calendar";
import { groupCalendarDestinations, type CalendarDestination } from "../sync/calendarSynchronization";

/** More destinations than this get a filter field in the chooser. */
export const DESTINATION_FILTER_THRESHOLD = 8;
const ACCESS_TO_GRANT = ["notDetermined", "denied", "restricted", "writeOnly"];
const PROVIDER_NAMES: Record<CalendarProviderWord, string> = { google: "Google Calendar", microsoft: "Microsoft Calendar" };
/** The destination button's line where no device calendar exists and no account is connected. */
export const NO_CALENDAR_CONNECTED = "No calendar connected";

export interface CalendarSyncSectionProps {
  enabled: boolean;
  destinations: CalendarDestination[];
  destinationId: string | null;
  destinationDisconnected: boolean;
  status: string | null;
  message: string | null;
  deviceName: string;
  /** Whether this host has a device calendar; without one, neither its access nor its default is offered. */
  deviceCalendarAvailable: boolean;
  loading: boolean;
  connections: CalendarProviderConnection[];
  onEnabledChange(enabled: boolean): void;
  onDestinationChange(id: string | null): void;
  onLoad(): void;
  onEnableAccess(): void;
  onConnect(provider: CalendarProviderWord): void;
}

function DestinationChooser({
  destinations,
  effectiveId,
  loading,
  offerDefault,
  onChoose,
}: {
  destinations: CalendarDestination[];
  effectiveId: string | null;
  loading: boolean;
  offerDefault: boolean;
  onChoose(id: string | null): void;
}) {
  const [filter, setFilter] = useState("");
  const groups = useMemo(() => groupCalendarDestinations(destinations, filter), [destinations, filter]);
  const listed = effectiveId !== null && destinations.some((destination) => destination.id === effectiveId);
  const choiceClass = (chosen: boolean) =>
    `flex w-full items-center justify-between rounded-md px-3 py-2 text-left text-sm ${chosen ? "bg-pine/10 font-semibold" : "hover:bg-ink/5"}`;
  return (
    <div
      role="dialog"
      aria-label="Choose Calendar"
      className="mt-2 space-y-2 rounded-lg border border-ink/15 bg-surface p-3 shadow-sm"
    >
      {destinations.length > DESTINATION_FILTER_THRESHOLD && (
        <input
          type="search"
          className={formInputClass}
          placeholder="Filter calendars"
          aria-label="Filter calendar destinations"
          value={filter}
          onChange={(event) => setFilter(event.target.value)}
        />
      )}
      {offerDefault && (
        <button type="button" className={choiceClass(effectiveId === null)} onClick={() => onChoose(null)}>
          Default calendar
        </button>
      )}
      {effectiveId !== null && !listed && (
        <p className="rounded-md border border-amber-300 bg-amber-50 px-3 py-2 text-xs">
          Saved destination (currently unavailable)
        </p>
      )}
      {groups.map((group) => (
        <section key={group.label} aria-label={group.label}>
          <h4 className="px-3 pt-2 text-xs font-semibold text-graphite">{group.label}</h4>
          <ul>
            {group.calendars.map((destination) => {
              const chosen = destination.id === effectiveId;
              return (
                <li key={destination.id}>
                  <button
                    type="button"
                    aria-pressed={chosen}
                    className={choiceClass(chosen)}
                    onClick={() => onChoose(destination.id)}
                  >
                    <span className="flex items-center gap-2">
                      <span aria-hidden className="size-3 rounded-full" style={{ backgroundColor: destination.color }} />
                      {destination.title}
                    </span>
                    {chosen && <Check aria-label="Chosen" size={16} />}
                  </button>
                </li>
              );
            })}
          </ul>
        </section>
      ))}
      {destinations.length === 0 && !loading && (
        <p className="px-3 py-2 text-sm text-graphite">No writable calendars are available yet.</p>
      )}
    </div>
  );
}

export function CalendarSyncSection(props: CalendarSyncSectionProps) {
  const { enabled, destinations, destinationId, destinationDisconnected, status, message, deviceName, loading, connections } =
    props;
  const [chooserOpen, setChooserOpen] = useState(false);
  useAndroidBackLayer(chooserOpen, () => setChooserOpen(false));
  const effectiveId = destinationDisconnected ? null : destinationId;
  const chosen = destinations.find((destination) => destination.id === effectiveId);
  // Without a device calendar the default is a connected account's calendar: with none, there is no default.
  const offerDefault = props.deviceCalendarAvailable || connections.some((connection) => connection.connected);
  const secondLine = chosen
    ? chosen.title
    : effectiveId !== null
      ? "Saved destination"
      : offerDefault
        ? "Default calendar"
        : NO_CALENDAR_CONNECTED;
  const unconnected = connections.filter((connection) => !connection.connected);
  const askDevice = props.deviceCalendarAvailable && ACCESS_TO_GRANT.includes(status ?? "");
  const deviceButton = deviceName === "Apple Calendar" ? "Enable Apple Calendar Access" : "Enable Device Calendar Access";
  const blocked = status === "denied" || status === "restricted";

  const toggleChooser = () => {
    const opening = !chooserOpen;
    setChooserOpen(opening);
    if (opening) props.onLoad();
  };
  const choose = (id: string | null) => {
    props.onDestinationChange(id);
    setChooserOpen(false);
  };

  return (
    <div className="space-y-3 rounded-lg border border-ink/10 p-3">
      <label className="flex items-center gap-2 text-sm font-medium">
        <input type="checkbox" checked={enabled} onChange={(event) => props.onEnabledChange(event.target.checked)} />
        Calendar Synchronization
      </label>
      {enabled && (
        <>
          <div>
            <button
              type="button"
              aria-label="Choose Calendar"
              aria-expanded={chooserOpen}
              data-calendar-destination-id={effectiveId ?? ""}
              disabled={loading}
              className={`${formButtonClass} flex w-full items-center justify-between text-left`}
              onClick={toggleChooser}
            >
              {loading ? (
                <span>Checking Calendars</span>
              ) : (
                <span className="flex flex-col">
                  <span>Choose Calendar</span>
                  <span className="text-xs font-normal text-graphite">{secondLine}</span>
                </span>
              )}
              {!loading && effectiveId !== null && <Check aria-hidden size={16} />}
            </button>
            {chooserOpen && (
              <DestinationChooser
                destinations={destinations}
                effectiveId={effectiveId}
                loading={loading}
                offerDefault={offerDefault}
                onChoose={choose}
              />
            )}
          </div>
          {(askDevice || unconnected.length > 0) && (
            <section aria-label="Calendar connections" className="space-y-2">
              <h4 className="text-sm font-semibold">Calendar Connections</h4>
              {askDevice && (
                <div className="flex items-center justify-between gap-2 text-sm">
                  <span>{deviceName}</span>
                  <button type="button" className={formButtonClass} onClick={props.onEnableAccess}>
                    {deviceButton}
                  </button>
                </div>
              )}
              {unconnected.map((connection) => (
                <div key={connection.provider} className="flex items-center justify-between gap-2 text-sm">
                  <span>{PROVIDER_NAMES[connection.provider]}</span>
                  {connection.configured ? (
                    <button
                      type="button"
                      aria-label={`Connect ${PROVIDER_NAMES[connection.provider]}`}
                      className={formButtonClass}
                      onClick={() => props.onConnect(connection.provider)}
                    >
                      Connect
                    </button>
                  ) : (
                    <span className="text-graphite">Unavailable</span>
                  )}
                </div>
              ))}
            </section>
          )}
          {message && <p className={`text-sm ${blocked ? "text-red-700" : "text-graphite"}`}>{message}</p>}
        </>
      )}
    </div>
  );
}
