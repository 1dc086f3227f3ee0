// Names of the finance tables. Their own module, so that the finance seed and
// the estimate and invoice seeds it runs can share them without importing each
// other in a circle.
export const SUPPLIERS = "finance-suppliers";
export const PRODUCTS = "finance-products";
export const FINANCE_EVENTS = "finance-events";
export const SAVED_MESSAGES = "finance-messages";
export const ESTIMATES = "finance-estimates";
export const INVOICES = "finance-invoices";
export const REQUEST_KEYS = "finance-request-keys";
