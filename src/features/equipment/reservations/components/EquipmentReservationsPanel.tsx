import { memo, useRef } from "react";
import { useEntryListVirtualizer } from "@/lib/entryListVirtualizer";
import { Trash2 } from "lucide-react";
import type { EquipmentReservation } from "@/records/calendar";
import {
  conflictText,
  deleteReservationLabel,
  reservationStatus,
  reservationTitle,
  reservedSpanText,
} from "../lib/reservationTexts";
import { useIdKey } from "@/lib/listKeys";

interface EquipmentReservationsPanelProps {
  /** The loaded reservations; empty in the Archived view, where nothing is read. */
  reservations: readonly EquipmentReservation[];
  loading: boolean;
  failed: boolean;
  today: string;
  /** A reservation deletion runs: every delete button waits. */
  deleting: boolean;
  onDelete: (reservation: EquipmentReservation) => void;
}

/** "Active & Upcoming Reservations" of the shown record, one card per reservation in the service's order. */
export function EquipmentReservationsPanel({
  reservations,
  loading,
  failed,
  today,
  deleting,
  onDelete,
}: EquipmentReservationsPanelProps) {
  return (
    <section aria-labelledby="equipment-reservations-heading" className="rounded-xl border border-ink/10 bg-surface p-4">
      <div className="mb-3 flex items-start justify-between gap-3">
        <div>
          <h3 id="equipment-reservations-heading" className="text-base font-semibold text-ink">
            Active & Upcoming Reservations
          </h3>
          <p className="text-sm text-graphite">Current and scheduled use for this equipment.</p>
        </div>
        <span className="rounded-full bg-ink/5 px-2.5 py-0.5 text-sm font-semibold text-graphite" data-testid="reservation-count">
          {reservations.length}
        </span>
      </div>
      {loading ? (
        <p className="text-sm text-graphite">Loading reservations…</p>
      ) : failed ? (
        <p role="alert" className="text-sm text-red-700">
          Reservations could not be loaded.
        </p>
      ) : reservations.length === 0 ? (
        <p className="rounded-lg border border-dashed border-ink/15 p-4 text-center text-sm text-graphite">
          No active or upcoming reservations.
        </p>
      ) : (
        <ReservationCards reservations={reservations} today={today} deleting={deleting} onDelete={onDelete} />
      )}
    </section>
  );
}

// A few cards are drawn as they are; a long list draws only the cards near its scrolled view.
const PLAIN_LIST_LIMIT = 30;
const ESTIMATED_CARD_HEIGHT = 96;
const CARD_GAP = 8;

interface ReservationCardsProps {
  reservations: readonly EquipmentReservation[];
  today: string;
  deleting: boolean;
  onDelete: (reservation: EquipmentReservation) => void;
}

function ReservationCards(props: ReservationCardsProps) {
  const { reservations, ...cardProps } = props;
  if (reservations.length > PLAIN_LIST_LIMIT) return <VirtualReservationCards {...props} />;
  return (
    <ul className="flex flex-col gap-2">
      {reservations.map((reservation) => (
        <ReservationCard key={reservation.id} reservation={reservation} {...cardProps} />
      ))}
    </ul>
  );
}

function VirtualReservationCards({ reservations, ...cardProps }: ReservationCardsProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useEntryListVirtualizer({
    count: reservations.length,
    scroller,
    estimatedHeight: ESTIMATED_CARD_HEIGHT,
    gap: CARD_GAP,
    overscan: 6,
    keyOf: useIdKey(reservations),
  });
  return (
    <div ref={scroller} className="max-h-[60vh] overflow-y-auto">
      <ul className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => (
          <ReservationCard
            key={row.key}
            reservation={reservations[row.index]}
            {...cardProps}
            index={row.index}
            measure={virtualizer.measureElement}
            offset={row.start}
          />
        ))}
      </ul>
    </div>
  );
}

interface ReservationCardProps {
  reservation: EquipmentReservation;
  today: string;
  deleting: boolean;
  onDelete: (reservation: EquipmentReservation) => void;
  /** In a drawn-as-scrolled list: the card's place, its offset and the measuring of its height. */
  index?: number;
  offset?: number;
  measure?: (element: HTMLElement | null) => void;
}

// Memoised: a page with hundreds of reservations draws again on every keystroke of its forms.
const ReservationCard = memo(function ReservationCard({
  reservation,
  today,
  deleting,
  onDelete,
  index,
  offset,
  measure,
}: ReservationCardProps) {
  const status = reservationStatus(reservation, today);
  const conflict = conflictText(reservation);
  const label = deleteReservationLabel(reservation);
  return (
    <li
      data-index={index}
      ref={measure}
      className={`rounded-lg border border-ink/10 p-3 text-sm ${offset === undefined ? "" : "absolute top-0 left-0 w-full"}`}
      style={offset === undefined ? undefined : { transform: `translateY(${offset}px)` }}
    >
      <div className="flex items-start justify-between gap-3">
        <strong className="min-w-0 break-words">{reservationTitle(reservation)}</strong>
        <span className="flex shrink-0 items-center gap-2">
          <span
            className={`rounded-full px-2 py-0.5 text-xs font-semibold ${status === "Active" ? "bg-green-100 text-green-800" : "bg-ink/5 text-graphite"}`}
          >
            {status}
          </span>
          <button
            type="button"
            aria-label={label}
            title={label}
            disabled={deleting}
            onClick={() => onDelete(reservation)}
            className="inline-flex size-9 items-center justify-center rounded-lg text-graphite hover:bg-ink/5 hover:text-red-700 disabled:opacity-50"
          >
            <Trash2 aria-hidden="true" className="size-4" />
          </button>
        </span>
      </div>
      <p className="text-graphite">{reservedSpanText(reservation)}</p>
      {reservation.notes ? <p className="break-words text-ink">{reservation.notes}</p> : null}
      {conflict ? <p className="font-semibold text-red-700">{conflict}</p> : null}
    </li>
  );
});
