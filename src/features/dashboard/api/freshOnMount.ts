/**
 * The dashboard's reads are asked for when /app is chosen (prefetchDashboard);
 * the page that mounts a moment later takes such an answer instead of asking
 * again. Older answers are read again on every visit, as before.
 */
export { FRESH_ANSWER_MS as DASHBOARD_FRESH_MS, refetchUnlessFresh } from "@/lib/freshOnMount";
