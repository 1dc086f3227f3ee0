import { apiRequest } from "@/lib/api";
import type { ReviewPlatform } from "../lib/reviewSubmission";

export interface NewReview {
  rating: number;
  body: string;
  display_name: string;
  publication_consent: boolean;
  submission_id: string;
  platform: ReviewPlatform;
}

export function createReview(review: NewReview): Promise<unknown> {
  return apiRequest("/reviews", { method: "POST", body: JSON.stringify(review) });
}
