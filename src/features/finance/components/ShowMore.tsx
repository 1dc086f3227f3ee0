/** The paged-list pieces the finance lists use, shared by every page. */
export { PAGE_ROWS, ShowMore, usePagedCount } from "@/components/ShowMore";
