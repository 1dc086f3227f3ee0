// The window title names the page: "<item> | VELMORA", or "VELMORA" alone.
// Inside the desktop shell the native window follows the document title.
import { useEffect } from "react";
import { useLocation } from "react-router";
import { NAV_ITEMS } from "../../lib/navigation/navigationPreferences";
import { navItemForPath } from "../../lib/navigation/navigationRules";

export function windowTitleFor(pathname: string): string {
  const item = navItemForPath(NAV_ITEMS, pathname);
  return item ? `${item.name} | VELMORA` : "VELMORA";
}

export function useWindowTitle(): void {
  const { pathname } = useLocation();
  useEffect(() => {
    document.title = windowTitleFor(pathname);
  }, [pathname]);
}
