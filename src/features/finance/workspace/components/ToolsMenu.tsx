import { useEffect, useRef, useState } from "react";
import { ChevronDown } from "lucide-react";
import { formButtonClass } from "@/components/form";

interface ToolsMenuProps {
  active: boolean;
  onPick: (tab: "suppliers" | "history") => void;
}

const ENTRIES = [
  { tab: "suppliers", label: "Supplier Library" },
  { tab: "history", label: "Audit History" },
] as const;

/** The "Tools" menu button; closes on Escape, on a press outside and when the focus leaves it. */
export function ToolsMenu({ active, onPick }: ToolsMenuProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const outside = (event: Event) => {
      if (event.target instanceof Node && !root.current?.contains(event.target)) setOpen(false);
    };
    document.addEventListener("pointerdown", outside);
    document.addEventListener("focusin", outside);
    return () => {
      document.removeEventListener("pointerdown", outside);
      document.removeEventListener("focusin", outside);
    };
  }, [open]);

  return (
    <div
      ref={root}
      className="relative"
      onKeyDown={(event) => {
        if (event.key === "Escape" && open) {
          event.stopPropagation();
          setOpen(false);
        }
      }}
    >
      <button
        type="button"
        className={`${formButtonClass} flex items-center gap-1`}
        aria-haspopup="menu"
        aria-expanded={open}
        aria-pressed={active}
        onClick={() => setOpen((value) => !value)}
      >
        Tools <ChevronDown size={16} aria-hidden />
      </button>
      {open ? (
        <div role="menu" className="absolute right-0 z-20 mt-1 min-w-48 rounded-lg border border-ink/15 bg-surface p-1 shadow-lg">
          {ENTRIES.map((entry) => (
            <button
              key={entry.tab}
              type="button"
              role="menuitem"
              className="block w-full rounded px-3 py-2 text-left text-sm hover:bg-ink/5"
              onClick={() => {
                setOpen(false);
                onPick(entry.tab);
              }}
            >
              {entry.label}
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}
