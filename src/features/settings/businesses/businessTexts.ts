// Texts the business forms and the manager share.
export const BUSINESS_COLOR_LABEL = "Business Color";
export const BUSINESS_COLOR_DESCRIPTION =
  "Used to identify this business in Calendar and Command Center. Click the color to choose another.";
export const BUSINESS_SAVE_FAILED = "Business settings could not be saved. Please try again.";
export const BUSINESSES_LOAD_FAILED = "Businesses could not load.";
export const BUSINESS_DELETE_FAILED = "Business could not be deleted. Please try again.";
export const TRY_AGAIN = "Please try again.";
