// The public web site and its pages, linked from the sign-in pages, the landing page and the shell.

/** The public web site (no trailing slash). */
export const PUBLIC_SITE_URL = "https://www.velmora.app";
export const DOWNLOADS_URL = `${PUBLIC_SITE_URL}/#downloads`;
export const TERMS_URL = `${PUBLIC_SITE_URL}/terms/`;
export const PRIVACY_URL = `${PUBLIC_SITE_URL}/privacy/`;
export const EULA_URL = `${PUBLIC_SITE_URL}/eula/`;
export const SUPPORT_URL = `${PUBLIC_SITE_URL}/support/`;
