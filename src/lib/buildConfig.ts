/** The service's API base URL as fixed at build time. */
export const BUILD_API_BASE_URL: string = __VELMORA_API_BASE_URL__;
