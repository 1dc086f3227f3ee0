// The navigation: a fixed aside on wide screens, a drawer on small ones.
import { useEffect, useRef, useState } from "react";
import { NavLink } from "react-router";
import { ChevronDown, ChevronRight, X } from "lucide-react";
import { useCurrentUser } from "../../lib/currentUser";
import { useMenuSections } from "../../lib/navigation/navigationLayout";
import { useNavigationPreferences, type NavItem, type NavSection } from "../../lib/navigation/navigationPreferences";
import { groupNavItemsBySection, sidebarNavItems } from "../../lib/navigation/navigationRules";
import { useFormAvailability } from "../../lib/navigation/useFormAvailability";
import { useFocusReturn, useFocusTrap } from "../focus";

/** Role and permission changes reach an open shell at this pace. */
const USER_REFETCH_MS = 15_000;

function SidebarLink({ item, onNavigate }: { item: NavItem; onNavigate: () => void }) {
  const Icon = item.icon;
  return (
    <NavLink
      to={item.to}
      end={item.to === "/app"}
      onClick={onNavigate}
      className={({ isActive }) =>
        `flex min-h-10 items-center gap-3 rounded-lg px-3 py-2 text-sm font-medium transition ${
          isActive ? "bg-sidebar-active text-sidebar-active-foreground" : "text-sidebar-foreground/80 hover:bg-white/10"
        }`
      }
    >
      <Icon aria-hidden="true" className="h-4 w-4 shrink-0" />
      <span className="truncate">{item.name}</span>
    </NavLink>
  );
}

function SectionWithHeading({ section, children }: { section: NavSection; children: React.ReactNode }) {
  const [open, setOpen] = useState(true);
  const Chevron = open ? ChevronDown : ChevronRight;
  return (
    // The toggle event also fires when the section is first drawn open: a state set to the value
    // it holds would queue an update for the next page's draw to pass over (see AppShell).
    <details
      open={open}
      onToggle={(event) => {
        if (event.currentTarget.open !== open) setOpen(event.currentTarget.open);
      }}
      className="group"
    >
      <summary className="flex cursor-pointer list-none items-center justify-between px-3 py-2 text-xs font-semibold tracking-wide text-sidebar-foreground/60 uppercase">
        <span>{section.name}</span>
        <Chevron aria-hidden="true" className="h-3.5 w-3.5" />
      </summary>
      <div className="space-y-1">{children}</div>
    </details>
  );
}

function SidebarContent({ onClose, showClose }: { onClose: () => void; showClose: boolean }) {
  const user = useCurrentUser({ refetchInterval: USER_REFETCH_MS });
  const forms = useFormAvailability(user.data);
  const sections = useMenuSections((state) => state.sections);
  const order = useNavigationPreferences((state) => state.order);
  const hiddenIds = useNavigationPreferences((state) => state.hiddenIds);
  const items = sidebarNavItems(user.data, order, hiddenIds, {
    employee: forms.employee,
    allowed: forms.allowed,
    assignmentCount: forms.assignments.length,
  });
  const groups = groupNavItemsBySection(items, sections);

  return (
    <div className="flex h-full flex-col bg-sidebar text-sidebar-foreground">
      <div className="flex items-center gap-3 px-4 py-4">
        <img src="/icon-192.png" alt="" width={40} height={40} className="h-10 w-10 rounded-lg" />
        <span className="text-lg font-semibold tracking-wide">VELMORA</span>
        {showClose && (
          <button
            type="button"
            aria-label="Close navigation"
            onClick={onClose}
            className="ml-auto grid h-10 w-10 place-items-center rounded-lg hover:bg-white/10"
          >
            <X aria-hidden="true" className="h-5 w-5" />
          </button>
        )}
      </div>
      <nav aria-label="Main Menu" className="flex-1 space-y-2 overflow-y-auto px-3 pb-6">
        {groups.map(({ section, items: sectionItems }) => {
          const links = sectionItems.map((item) => <SidebarLink key={item.id} item={item} onNavigate={onClose} />);
          if (section.heading) {
            return (
              <SectionWithHeading key={section.id} section={section}>
                {links}
              </SectionWithHeading>
            );
          }
          return (
            <div
              key={section.id}
              role="group"
              aria-label={section.name}
              className={section.id === "bottom" ? "space-y-1 border-t border-white/10 pt-2" : "space-y-1"}
            >
              {links}
            </div>
          );
        })}
      </nav>
    </div>
  );
}

export function AppSidebar({ isOpen, onClose }: { isOpen: boolean; onClose: () => void }) {
  const drawerRef = useRef<HTMLDivElement>(null);
  // The open drawer holds the keyboard; closing gives focus back to the drawer button.
  useFocusTrap(drawerRef, isOpen);
  useFocusReturn(isOpen, drawerRef);
  useEffect(() => {
    if (!isOpen) return undefined;
    const previousOverflow = document.body.style.overflow;
    document.body.style.overflow = "hidden";
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.body.style.overflow = previousOverflow;
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [isOpen, onClose]);

  return (
    <>
      <aside aria-label="Navigation" className="fixed inset-y-0 left-0 z-50 hidden w-60 lg:block">
        <SidebarContent onClose={onClose} showClose={false} />
      </aside>
      {isOpen && (
        <div className="lg:hidden">
          <div aria-hidden="true" onClick={onClose} className="fixed inset-0 z-40 bg-black/50" />
          <div
            ref={drawerRef}
            tabIndex={-1}
            role="dialog"
            aria-modal="true"
            aria-label="Navigation"
            className="fixed inset-y-0 left-0 z-50 w-[min(17.5rem,calc(100dvw-0.75rem))] shadow-xl"
          >
            <SidebarContent onClose={onClose} showClose />
          </div>
        </div>
      )}
    </>
  );
}
