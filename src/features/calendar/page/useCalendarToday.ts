import { useEffect, useState } from "react";
import { todayInTimeZone } from "@/lib/calendarDate";
import { dateInZone } from "@/lib/dates";

/** Today in the business zone, or the device's date while no zone is known. */
export function calendarToday(zone: string | null | undefined, now: Date = new Date()): string {
  return zone ? todayInTimeZone(zone, now) : dateInZone(now);
}

/** Today, re-read every minute so the page follows midnight. */
export function useCalendarToday(zone: string | null | undefined): string {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(new Date()), 60_000);
    return () => window.clearInterval(timer);
  }, []);
  return calendarToday(zone, now);
}
