// The frame around every signed-in page: sidebar, header, the routed page, the
// user's appearance, the window title and the navigation loaded from the service.
import { useCallback, useEffect, useState } from "react";
import { Outlet } from "react-router";
import { FullPageLoader } from "../FullPageLoader";
import { ChatNotificationCenter } from "../../features/field-forms/ChatNotifications";
import { useCurrentUser } from "../../lib/currentUser";
import { useAndroidBackLayer } from "../../lib/mobile/androidBackLayers";
import { applyTheme, useAppearance } from "../../lib/navigation/navigationLayout";
import { useNavigationSync } from "../../lib/navigation/useNavigationSync";
import { AppHeader } from "./AppHeader";
import { AppSidebar } from "./AppSidebar";
import { ScrollToTopButton } from "./ScrollToTopButton";
import { useWindowTitle } from "./useWindowTitle";

export function AppShell() {
  const user = useCurrentUser();
  const email = user.data?.email;
  useAppearance(email);
  // Pages outside the shell (sign-in, console) are always dark.
  useEffect(() => () => applyTheme("dark"), []);
  const { loading } = useNavigationSync(email);
  useWindowTitle();

  const [drawerOpen, setDrawerOpen] = useState(false);
  // Every sidebar link closes the drawer, which is closed on a wide window. Setting a state to
  // the value it holds still queues an update; the page drawn next would then pass over it and
  // be drawn again at once, its effects run before the first frame.
  const closeDrawer = useCallback(() => {
    if (drawerOpen) setDrawerOpen(false);
  }, [drawerOpen]);
  const openDrawer = useCallback(() => setDrawerOpen(true), []);
  useAndroidBackLayer(drawerOpen, closeDrawer);

  if (loading) return <FullPageLoader />;

  return (
    <div className="min-h-screen bg-linen text-ink">
      <AppSidebar isOpen={drawerOpen} onClose={closeDrawer} />
      <div className="flex min-h-screen flex-col lg:pl-60">
        <AppHeader onMenuClick={openDrawer} />
        <main className="min-w-0 flex-1">
          <ChatNotificationCenter />
          <Outlet />
        </main>
      </div>
      <ScrollToTopButton />
    </div>
  );
}
