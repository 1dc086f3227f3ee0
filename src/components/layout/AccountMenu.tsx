// The account menu under the header's account button: announcements, search,
// secondary pages, settings and log-out.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { Link } from "react-router";
import { LogOut, Megaphone, Search } from "lucide-react";
import type { CurrentUser } from "../../lib/currentUser";
import { hasAreaAccess } from "../../lib/permissions";
import { useAndroidBackLayer } from "../../lib/mobile/androidBackLayers";
import { SettingsNavIcon, useNavigationPreferences } from "../../lib/navigation/navigationPreferences";
import { accountMenuNavItems } from "../../lib/navigation/navigationRules";
import { GlobalSearch } from "./GlobalSearch";
import { focusableElements, useFocusReturn } from "../focus";

const EDGE_PX = 8;

export interface AccountMenuProps {
  anchor: HTMLElement | null;
  anchorWrapper: HTMLElement | null;
  user: CurrentUser | undefined;
  unread: boolean;
  searchExpanded: boolean;
  onSearchExpandedChange: (expanded: boolean) => void;
  /** Closes the menu; `collapseSearch` false keeps the search expanded for the next opening. */
  onClose: (collapseSearch: boolean) => void;
  onOpenAnnouncements: () => void;
  onLogOut: () => void;
}

function menuPosition(anchor: HTMLElement | null) {
  if (!anchor) return { top: 72, right: 12 };
  const rect = anchor.getBoundingClientRect();
  return { top: rect.bottom + EDGE_PX, right: Math.max(EDGE_PX, window.innerWidth - rect.right) };
}

const entryClass =
  "flex min-h-11 w-full items-center gap-3 rounded-lg px-3 py-2 text-left text-sm font-medium text-ink hover:bg-linen";

export function AccountMenu(props: AccountMenuProps) {
  const { anchor, anchorWrapper, user, unread, searchExpanded, onSearchExpandedChange, onClose } = props;
  const menuRef = useRef<HTMLDivElement>(null);
  const [position, setPosition] = useState(() => menuPosition(anchor));
  const order = useNavigationPreferences((state) => state.order);
  const hiddenIds = useNavigationPreferences((state) => state.hiddenIds);
  const secondaryItems = accountMenuNavItems(user, order, hiddenIds);
  const canSearch = hasAreaAccess(user, "intelligence");

  const closeAll = useCallback(() => onClose(true), [onClose]);
  // The menu sits at the end of the page: focus moves into it on opening and back to the
  // account button when it closes.
  useFocusReturn(true, menuRef);
  useEffect(() => {
    if (menuRef.current) focusableElements(menuRef.current)[0]?.focus();
  }, []);
  useAndroidBackLayer(true, closeAll);
  useAndroidBackLayer(searchExpanded, () => onSearchExpandedChange(false));

  useLayoutEffect(() => {
    const update = () => setPosition(menuPosition(anchor));
    update();
    window.addEventListener("resize", update);
    window.addEventListener("scroll", update, true);
    return () => {
      window.removeEventListener("resize", update);
      window.removeEventListener("scroll", update, true);
    };
  }, [anchor]);

  useEffect(() => {
    const onPointerDown = (event: PointerEvent) => {
      const target = event.target as Node;
      if (menuRef.current?.contains(target) || anchorWrapper?.contains(target)) return;
      onClose(false);
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose(false);
    };
    document.addEventListener("pointerdown", onPointerDown);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("pointerdown", onPointerDown);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [anchorWrapper, onClose]);

  return createPortal(
    <div
      ref={menuRef}
      data-profile-menu="true"
      aria-label="Account"
      style={{
        top: position.top,
        right: position.right,
        width: searchExpanded ? "min(26rem, calc(100dvw - 1rem))" : "min(14rem, calc(100dvw - 1rem))",
      }}
      className="fixed z-[100] rounded-xl border border-ink/10 bg-surface p-2 text-ink shadow-xl"
    >
      <button type="button" aria-haspopup="dialog" onClick={props.onOpenAnnouncements} className={entryClass}>
        <Megaphone aria-hidden="true" className="h-4 w-4 text-icon" />
        <span className="flex-1">Announcements</span>
        {unread && <span role="img" aria-label="Unread announcements" className="h-2 w-2 rounded-full bg-red-600" />}
      </button>
      {canSearch && (
        <>
          <button
            type="button"
            aria-expanded={searchExpanded}
            onClick={() => onSearchExpandedChange(!searchExpanded)}
            className={entryClass}
          >
            <Search aria-hidden="true" className="h-4 w-4 text-icon" />
            <span className="flex-1">Search</span>
          </button>
          {searchExpanded && (
            <div className="px-1 pb-2">
              <GlobalSearch autoFocus onNavigate={closeAll} />
            </div>
          )}
        </>
      )}
      {secondaryItems.map((item) => {
        const Icon = item.icon;
        return (
          <Link key={item.id} to={item.to} onClick={closeAll} className={entryClass}>
            <Icon aria-hidden="true" className="h-4 w-4 text-icon" />
            <span>{item.name}</span>
          </Link>
        );
      })}
      <Link to="/app/settings" onClick={closeAll} className={entryClass}>
        <SettingsNavIcon aria-hidden="true" className="h-4 w-4 text-icon" />
        <span>Settings</span>
      </Link>
      <button type="button" onClick={props.onLogOut} className={entryClass}>
        <LogOut aria-hidden="true" className="h-4 w-4 text-icon" />
        <span>Logout</span>
      </button>
    </div>,
    document.body,
  );
}
