/** The review a user sends to VELMORA; nothing the page reads changes with it. */
import { writeOptions } from "@/records/resourceWrite";
import { createReview, type NewReview } from "./reviewsApi";

export const reviewWrites = {
  send: writeOptions({
    write: (review: NewReview) => createReview(review),
    failureText: "Review could not be sent.",
  }),
};
