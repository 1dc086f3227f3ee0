// Public path of the review stars; the component lives in components/ReviewStars.
export { ReviewStars } from "@/components/ReviewStars";
