/**
 * The cards' links to a lead are plain anchors marked `data-in-app-link`; one
 * handler on the page follows them inside the app the way a router link would
 * (a plain left click), so thousands of cards need no link component each.
 * Modified clicks keep the browser's own behaviour.
 */
import { useCallback, type MouseEvent } from "react";
import { useNavigate } from "react-router";

export function useInAppLinks(): (event: MouseEvent) => void {
  const navigate = useNavigate();
  return useCallback(
    (event: MouseEvent) => {
      if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey || event.ctrlKey || event.shiftKey)
        return;
      const anchor = (event.target as Element).closest?.<HTMLAnchorElement>("a[data-in-app-link]");
      const href = anchor?.getAttribute("href");
      if (!href) return;
      event.preventDefault();
      navigate(href);
    },
    [navigate],
  );
}
