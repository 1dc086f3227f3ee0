// Today in the primary business's zone, moving on at that zone's midnight.
import { useEffect, useMemo, useState } from "react";
import { useBusinesses } from "@/records/businesses";
import { dashboardToday } from "../lib/dashboardToday";

// Often enough that the date turns over within a minute of the zone's midnight.
const CHECK_MS = 30_000;

export function useDashboardToday(): string {
  const { data: businesses } = useBusinesses();
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(new Date()), CHECK_MS);
    return () => window.clearInterval(timer);
  }, []);
  // Every render of the grid asks; the zone's date only moves with the clock check.
  return useMemo(() => dashboardToday(businesses, now), [businesses, now]);
}
