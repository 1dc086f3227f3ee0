// Addresses of pictures on the public site. The landing page itself draws its
// pictures from artwork bundled with the interface, so nothing is fetched from
// the public site while it is shown.
import { PUBLIC_SITE_URL } from "@/lib/publicSite";

export const MARKETING_SCREENSHOT_FOLDER = `${PUBLIC_SITE_URL}/assets/screenshots`;
export const MARKETING_LOGO_URL = `${PUBLIC_SITE_URL}/assets/logo/velmora-icon.png`;
