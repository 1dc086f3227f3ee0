/** What a section of the employees page says of a failure that brings no reason of its own. */
export const REQUEST_FAILED = "The request could not be completed.";
