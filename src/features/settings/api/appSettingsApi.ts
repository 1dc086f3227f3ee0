import { queryOptions, useQuery } from "@tanstack/react-query";
import { apiRequest } from "@/lib/api";

export interface AppSettings {
  /** The web application's address; may be empty. */
  frontend_url?: string;
}

export const appSettingsKeys = { all: ["app-settings"] as const };

export function getAppSettings(): Promise<AppSettings> {
  return apiRequest<AppSettings>("/settings/app");
}

export function appSettingsQueryOptions() {
  return queryOptions({ queryKey: appSettingsKeys.all, queryFn: getAppSettings });
}

export function useAppSettings() {
  return useQuery(appSettingsQueryOptions());
}
