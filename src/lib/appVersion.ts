/** Version of the web interface: shown in settings, sent with analytics, compared by the update notice. */
export const APP_VERSION = "2.4.4";
