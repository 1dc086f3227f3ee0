// A round button that appears once the page is scrolled well down and takes it back up.
import { useEffect, useState } from "react";

const THRESHOLD_PX = 300;

function shouldShow(): boolean {
  const documentHeight = document.documentElement.scrollHeight;
  return window.scrollY > THRESHOLD_PX && documentHeight - window.innerHeight > THRESHOLD_PX;
}

export function ScrollToTopButton() {
  const [visible, setVisible] = useState(false);

  useEffect(() => {
    let frame = 0;
    const check = () => {
      if (frame) return;
      // At most one test per animation frame, however many events arrive.
      frame = window.requestAnimationFrame(() => {
        frame = 0;
        setVisible(shouldShow());
      });
    };
    check();
    window.addEventListener("scroll", check, { passive: true });
    window.addEventListener("resize", check);
    return () => {
      window.removeEventListener("scroll", check);
      window.removeEventListener("resize", check);
      if (frame) window.cancelAnimationFrame(frame);
    };
  }, []);

  return (
    <button
      type="button"
      aria-label="Scroll to top"
      aria-hidden={visible ? undefined : true}
      tabIndex={visible ? 0 : -1}
      onClick={() => window.scrollTo({ top: 0, behavior: "smooth" })}
      className={`fixed right-[max(1rem,env(safe-area-inset-right))] bottom-[max(1rem,env(safe-area-inset-bottom))] z-40 grid h-10 w-10 place-items-center rounded-full bg-auth-panel text-sm font-semibold text-auth-panel-foreground shadow-lg transition-opacity ${
        visible ? "opacity-100" : "pointer-events-none opacity-0"
      }`}
    >
      ^
    </button>
  );
}
