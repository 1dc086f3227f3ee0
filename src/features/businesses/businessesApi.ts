// Placeholder until the businesses module lands: the one read the shell needs.
import { apiRequest } from "../../lib/api";

export interface Business {
  id: number;
  name: string;
  icon: string;
  color: string;
  [field: string]: unknown;
}

export interface BusinessList {
  businesses: Business[];
  active_business_id: number | null;
  primary_business_id: number | null;
}

export function getBusinesses(): Promise<BusinessList> {
  return apiRequest<BusinessList>("/businesses");
}
