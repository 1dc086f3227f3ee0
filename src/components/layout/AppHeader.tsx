// The sticky header: drawer button on small screens, the account button with its
// unread dot, the account menu and announcements popover, and the welcome banner.
import { useCallback, useRef, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { CircleUser, Menu } from "lucide-react";
import { useCurrentUser } from "../../lib/currentUser";
import { PUBLIC_SITE_URL } from "@/lib/publicSite";
import { ANNOUNCEMENTS_QUERY_KEY, getUnreadAnnouncements } from "../../features/announcements/AnnouncementsPage";
import { AccountMenu } from "./AccountMenu";
import { AnnouncementsPopover } from "./AnnouncementsPopover";
import { useLogOut } from "./useLogOut";

const UNREAD_REFETCH_MS = 15_000;
export const COMPANION_WELCOME_KEY = "project-velmora-companion-welcome";
export const COMPANION_DOWNLOAD_URL = `${PUBLIC_SITE_URL}/download/`;

function readCompanionWelcome(): boolean {
  try {
    return window.sessionStorage.getItem(COMPANION_WELCOME_KEY) === "1";
  } catch {
    return false;
  }
}

export function AppHeader({ onMenuClick }: { onMenuClick: () => void }) {
  const user = useCurrentUser();
  const unreadQuery = useQuery({
    queryKey: [...ANNOUNCEMENTS_QUERY_KEY, "unread"],
    queryFn: getUnreadAnnouncements,
    enabled: user.data !== undefined,
    refetchInterval: UNREAD_REFETCH_MS,
  });
  const unread = (unreadQuery.data?.count ?? 0) > 0;

  const buttonRef = useRef<HTMLButtonElement>(null);
  const wrapperRef = useRef<HTMLDivElement>(null);
  const [menuOpen, setMenuOpen] = useState(false);
  const [searchExpanded, setSearchExpanded] = useState(false);
  const [popoverOpen, setPopoverOpen] = useState(false);
  const logOut = useLogOut();

  const closeMenu = useCallback((collapseSearch: boolean) => {
    setMenuOpen(false);
    if (collapseSearch) setSearchExpanded(false);
  }, []);
  const closePopover = useCallback(() => setPopoverOpen(false), []);

  const toggleMenu = () => {
    setPopoverOpen(false);
    if (menuOpen) closeMenu(true);
    else setMenuOpen(true);
  };

  const photo = user.data?.profile_photo_url;
  const showWelcome = readCompanionWelcome();

  return (
    <header className="sticky top-0 z-30 border-b border-ink/10 bg-linen/95 pt-[env(safe-area-inset-top)] backdrop-blur">
      <div className="flex min-h-16 items-center gap-3 px-4 pr-[max(1rem,env(safe-area-inset-right))] pl-[max(1rem,env(safe-area-inset-left))] sm:px-6">
        <button
          type="button"
          aria-label="Open navigation"
          onClick={onMenuClick}
          className="grid h-11 w-11 place-items-center rounded-lg border border-ink/20 bg-surface lg:hidden"
        >
          <Menu aria-hidden="true" className="h-5 w-5" />
        </button>
        <div ref={wrapperRef} className="relative ml-auto">
          <button
            ref={buttonRef}
            type="button"
            aria-label={unread ? "Account menu, unread announcements" : "Account menu"}
            aria-expanded={menuOpen}
            onClick={toggleMenu}
            className="relative inline-flex min-h-11 items-center gap-2 rounded-full border border-ink/20 bg-surface py-1 pr-1 pl-4 text-sm font-semibold"
          >
            <span>Menu</span>
            {photo ? (
              <img src={photo} alt="" className="h-9 w-9 rounded-full object-cover" />
            ) : (
              <CircleUser aria-hidden="true" className="h-9 w-9 text-icon-muted" />
            )}
            {unread && (
              <span
                aria-hidden="true"
                data-unread-dot=""
                className="absolute top-0 right-0 h-3 w-3 rounded-full bg-red-600 ring-2 ring-linen"
              />
            )}
          </button>
        </div>
      </div>
      {showWelcome && (
        <div className="border-t border-ink/10 bg-sky px-4 py-2 text-center text-sm">
          <a href={COMPANION_DOWNLOAD_URL} target="_blank" rel="noreferrer" className="font-semibold underline">
            Welcome! Tap here to download the companion mobile app for your field crews.
          </a>
        </div>
      )}
      {menuOpen && (
        <AccountMenu
          anchor={buttonRef.current}
          anchorWrapper={wrapperRef.current}
          user={user.data}
          unread={unread}
          searchExpanded={searchExpanded}
          onSearchExpandedChange={setSearchExpanded}
          onClose={closeMenu}
          onOpenAnnouncements={() => {
            closeMenu(true);
            setPopoverOpen(true);
          }}
          onLogOut={() => {
            closeMenu(true);
            void logOut();
          }}
        />
      )}
      {popoverOpen && <AnnouncementsPopover anchor={buttonRef.current} onClose={closePopover} />}
    </header>
  );
}
