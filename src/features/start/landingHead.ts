/**
 * The landing page's title and head tags (description, canonical link and the
 * link-preview tags). Applying returns a function that puts the head back
 * exactly as it was.
 */
import { PUBLIC_SITE_URL } from "@/lib/publicSite";

export const LANDING_TITLE = "VELMORA | Stop Running Your Business From Memory";
export const LANDING_DESCRIPTION =
  "VELMORA keeps projects, schedules, customers, equipment, leads, and daily operations for contractors and service businesses in one place.";
const CANONICAL_URL = `${PUBLIC_SITE_URL}/start`;

interface HeadTag {
  selector: string;
  tag: "meta" | "link";
  attributes: Record<string, string>;
}

const HEAD_TAGS: HeadTag[] = [
  { selector: 'meta[name="description"]', tag: "meta", attributes: { name: "description", content: LANDING_DESCRIPTION } },
  { selector: 'link[rel="canonical"]', tag: "link", attributes: { rel: "canonical", href: CANONICAL_URL } },
  { selector: 'meta[property="og:type"]', tag: "meta", attributes: { property: "og:type", content: "website" } },
  { selector: 'meta[property="og:title"]', tag: "meta", attributes: { property: "og:title", content: LANDING_TITLE } },
  {
    selector: 'meta[property="og:description"]',
    tag: "meta",
    attributes: { property: "og:description", content: LANDING_DESCRIPTION },
  },
  { selector: 'meta[property="og:url"]', tag: "meta", attributes: { property: "og:url", content: CANONICAL_URL } },
  { selector: 'meta[property="og:site_name"]', tag: "meta", attributes: { property: "og:site_name", content: "VELMORA" } },
];

export function applyLandingHeadTags(): () => void {
  const previousTitle = document.title;
  const undo: (() => void)[] = [];

  for (const { selector, tag, attributes } of HEAD_TAGS) {
    const found = document.head.querySelector(selector);
    if (!found) {
      const element = document.createElement(tag);
      for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
      document.head.appendChild(element);
      undo.push(() => element.remove());
      continue;
    }
    const remembered = Object.keys(attributes).map((name) => [name, found.getAttribute(name)] as const);
    for (const [name, value] of Object.entries(attributes)) found.setAttribute(name, value);
    undo.push(() => {
      for (const [name, value] of remembered) {
        if (value === null) found.removeAttribute(name);
        else found.setAttribute(name, value);
      }
    });
  }
  document.title = LANDING_TITLE;

  return () => {
    for (const step of undo.reverse()) step();
    document.title = previousTitle;
  };
}
