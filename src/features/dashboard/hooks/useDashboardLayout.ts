// The page's working copy of the layout: it follows the service's copy and
// takes each change at once, saved one at a time and rolled back on failure.
import { useEffect, useRef, useState } from "react";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { dashboardLayoutKeys, saveDashboardLayout, useDashboardLayoutQuery } from "../api/dashboardLayoutApi";
import { defaultDashboardLayout, type DashboardLayout } from "../lib/dashboardLayout";

export const SAVE_FAILED_MESSAGE = "The dashboard preferences could not be saved. Your previous settings were restored.";

export function useDashboardLayout() {
  const queryClient = useQueryClient();
  const query = useDashboardLayoutQuery();
  const [layout, setLayout] = useState<DashboardLayout>(defaultDashboardLayout);
  const [saveError, setSaveError] = useState<string | null>(null);
  const saving = useRef(false);

  useEffect(() => {
    if (query.data) setLayout(query.data);
  }, [query.data]);

  const mutation = useMutation({
    mutationFn: ({ next }: { next: DashboardLayout; previous: DashboardLayout }) => saveDashboardLayout(next),
    onSuccess: (saved) => {
      setLayout(saved);
      queryClient.setQueryData(dashboardLayoutKeys.all, saved);
    },
    onError: (_error, { previous }) => {
      setLayout(previous);
      setSaveError(SAVE_FAILED_MESSAGE);
    },
    onSettled: () => {
      saving.current = false;
    },
  });

  /** Applies a new layout and saves it; ignored while another save runs. */
  function applyChange(next: DashboardLayout, previous: DashboardLayout = layout) {
    if (saving.current) return;
    saving.current = true;
    setLayout(next);
    setSaveError(null);
    mutation.mutate({ next, previous });
  }

  return {
    layout,
    applyChange,
    saving: mutation.isPending,
    saveError,
    firstLoad: query.isPending,
    loadFailed: query.isError && !query.data,
  };
}
