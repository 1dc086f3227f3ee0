/** The service's API base URL as fixed at build time. */
export const BUILD_API_BASE_URL: string = __VELMORA_API_BASE_URL__;

/** Whether a desktop build may talk to a loopback API (only the text "true" turns it on). */
export const BUILD_ALLOW_LOCAL_API: boolean = __VELMORA_ALLOW_LOCAL_API__ === "true";

/** The service's public domain name (footer of printed customer documents). */
export const BUILD_PUBLIC_DOMAIN: string = __VELMORA_PUBLIC_DOMAIN__;
