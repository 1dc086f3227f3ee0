// The announcements inbox, floating under the account button.
import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { AnnouncementsPage } from "../../features/announcements/AnnouncementsPage";
import { useAndroidBackLayer } from "../../lib/mobile/androidBackLayers";

const EDGE_PX = 8;

function positionFor(anchor: HTMLElement | null): { top: number; right: number } {
  if (!anchor) return { top: 72, right: 12 };
  const rect = anchor.getBoundingClientRect();
  return { top: rect.bottom + EDGE_PX, right: Math.max(EDGE_PX, window.innerWidth - rect.right) };
}

export function AnnouncementsPopover({ anchor, onClose }: { anchor: HTMLElement | null; onClose: () => void }) {
  const dialogRef = useRef<HTMLDivElement>(null);
  const [position, setPosition] = useState(() => positionFor(anchor));

  useAndroidBackLayer(true, onClose);

  useLayoutEffect(() => {
    setPosition(positionFor(anchor));
    const onResize = () => setPosition(positionFor(anchor));
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, [anchor]);

  useEffect(() => {
    dialogRef.current?.focus();
  }, []);

  useEffect(() => {
    const onPointerDown = (event: PointerEvent) => {
      const target = event.target as Node;
      if (dialogRef.current?.contains(target) || anchor?.contains(target)) return;
      onClose();
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      onClose();
      anchor?.focus();
    };
    document.addEventListener("pointerdown", onPointerDown);
    document.addEventListener("keydown", onKeyDown);
    return () => {
      document.removeEventListener("pointerdown", onPointerDown);
      document.removeEventListener("keydown", onKeyDown);
    };
  }, [anchor, onClose]);

  const close = () => {
    onClose();
    anchor?.focus();
  };

  return createPortal(
    <div
      ref={dialogRef}
      role="dialog"
      aria-label="Announcements"
      tabIndex={-1}
      style={{
        top: position.top,
        right: position.right,
        maxHeight: `min(28rem, calc(100dvh - ${position.top + 12}px))`,
      }}
      className="fixed z-[110] w-[min(22rem,calc(100dvw-1rem))] overflow-y-auto rounded-xl border border-ink/10 bg-surface text-ink shadow-xl outline-none"
    >
      <AnnouncementsPage floating onClose={close} />
    </div>,
    document.body,
  );
}
