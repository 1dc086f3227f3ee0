// The page's working copy of the layout: it follows the service's copy and
// takes each change at once, saved one at a time and rolled back on failure.
import { useEffect, useRef, useState } from "react";
import { useResourceWrite } from "@/records/resourceWrite";
import { useDashboardLayoutQuery } from "../api/dashboardLayoutApi";
import { dashboardWrites } from "../api/dashboardWrites";
import { defaultDashboardLayout, type DashboardLayout } from "../lib/dashboardLayout";

export function useDashboardLayout() {
  const query = useDashboardLayoutQuery();
  const [layout, setLayout] = useState<DashboardLayout>(defaultDashboardLayout);
  // Set at once, so that a second change in the same instant is ignored before the write's state shows.
  const saving = useRef(false);

  useEffect(() => {
    if (query.data) setLayout(query.data);
  }, [query.data]);

  const save = useResourceWrite(dashboardWrites.saveLayout, {
    onSuccess: (saved) => setLayout(saved),
    onFailure: (_text, _failure, { previous }) => setLayout(previous),
  });

  /** Applies a new layout and saves it; ignored while another save runs. */
  function applyChange(next: DashboardLayout, previous: DashboardLayout = layout) {
    if (saving.current) return;
    saving.current = true;
    setLayout(next);
    void save.run({ next, previous }).finally(() => {
      saving.current = false;
    });
  }

  return {
    layout,
    applyChange,
    saving: save.isPending,
    saveError: save.error,
    firstLoad: query.isPending,
    loadFailed: query.isError && !query.data,
  };
}
