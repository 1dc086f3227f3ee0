// Texts the business forms and the manager share.
export const BUSINESS_COLOR_LABEL = "Business Color";
export const BUSINESS_COLOR_DESCRIPTION =
  "Used to identify this business in Calendar and Command Center. Click the color to choose another.";
export const BUSINESSES_LOAD_FAILED = "Businesses could not load.";
