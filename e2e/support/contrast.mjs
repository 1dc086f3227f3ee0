// Contrast of what a page shows, from computed colours: every visible text
// against the background it is drawn on, and every button's shape (its fill or
// its border) against what surrounds it. WCAG 2 relative luminance and ratio.

/**
 * Runs in the page. Returns the failures: [{kind, text, ratio, needed, selector}].
 * Texts need 4.5:1 (3:1 from 24 px, or 18.66 px bold); control shapes 3:1.
 */
export function findContrastFailures(page) {
  return page.evaluate(() => {
    // Computed colours come in several syntaxes (rgb, oklab, color(srgb …)): a canvas reads them all.
    const canvas = document.createElement("canvas");
    canvas.width = 1;
    canvas.height = 1;
    const context = canvas.getContext("2d", { willReadFrequently: true });
    const parse = (value) => {
      if (!value || value === "transparent") return { r: 0, g: 0, b: 0, a: 0 };
      context.clearRect(0, 0, 1, 1);
      context.fillStyle = "rgba(0, 0, 0, 0)";
      context.fillStyle = value;
      context.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = context.getImageData(0, 0, 1, 1).data;
      return { r, g, b, a: a / 255 };
    };
    const over = (top, bottom) => ({
      r: top.r * top.a + bottom.r * (1 - top.a),
      g: top.g * top.a + bottom.g * (1 - top.a),
      b: top.b * top.a + bottom.b * (1 - top.a),
      a: 1,
    });
    const channel = (value) => {
      const c = value / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    const luminance = ({ r, g, b }) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    const ratio = (x, y) => {
      const [hi, lo] = [luminance(x), luminance(y)].sort((p, q) => q - p);
      return (hi + 0.05) / (lo + 0.05);
    };
    /** The solid colour behind an element, or null when an image or gradient lies under it. */
    const backdrop = (element) => {
      const layers = [];
      for (let node = element; node; node = node.parentElement) {
        const style = getComputedStyle(node);
        if (style.backgroundImage !== "none") return null;
        const colour = parse(style.backgroundColor);
        if (colour && colour.a > 0) {
          layers.push(colour);
          if (colour.a >= 1) break;
        }
      }
      let result = parse(getComputedStyle(document.body).backgroundColor) ?? { r: 255, g: 255, b: 255, a: 1 };
      for (const layer of layers.reverse()) result = over(layer, result);
      return result;
    };
    const visible = (element) => {
      const rect = element.getBoundingClientRect();
      if (rect.width < 1 || rect.height < 1) return false;
      // The inside of a closed disclosure is not drawn (its styles are not even kept up to date); only its summary is.
      const disclosure = element.closest("details:not([open])");
      if (disclosure && !element.closest("summary")?.parentElement?.isSameNode(disclosure)) return false;
      for (let node = element; node; node = node.parentElement) {
        const style = getComputedStyle(node);
        if (style.visibility === "hidden" || style.display === "none" || Number(style.opacity) === 0) return false;
        if (node.getAttribute("aria-hidden") === "true") return false;
      }
      return true;
    };
    const describe = (element) => {
      const id = element.id ? `#${element.id}` : "";
      const classes =
        typeof element.className === "string" && element.className
          ? `.${element.className.trim().split(/\s+/).slice(0, 4).join(".")}`
          : "";
      return `${element.tagName.toLowerCase()}${id}${classes}`;
    };
    const ink = getComputedStyle(document.documentElement).getPropertyValue("--color-ink").trim();
    const hairline = parse(`rgb(${ink} / 0.2)`);
    const sameColour = (x, y) => ["r", "g", "b"].every((key) => Math.abs(x[key] - y[key]) <= 2) && Math.abs(x.a - y.a) <= 0.02;
    const failures = [];
    for (const element of document.body.querySelectorAll("*")) {
      if (["SCRIPT", "STYLE", "NOSCRIPT", "svg", "path"].includes(element.tagName) || !visible(element)) continue;
      const style = getComputedStyle(element);
      const ownText = [...element.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== "");
      const background = backdrop(element);
      if (ownText && background) {
        const colour = parse(style.color);
        const size = parseFloat(style.fontSize);
        const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700);
        const needed = large ? 3 : 4.5;
        const value = ratio(over(colour, background), background);
        if (value < needed - 0.005) {
          failures.push({
            kind: "text",
            text: element.textContent.trim().slice(0, 60),
            ratio: Number(value.toFixed(2)),
            needed,
            selector: describe(element),
          });
        }
      }
      const isControl =
        element.tagName === "BUTTON" ||
        (element.tagName === "A" && /rounded/.test(String(element.className)) && /\bbg-/.test(String(element.className)));
      if (isControl && element.parentElement) {
        const around = backdrop(element.parentElement);
        const fill = backdrop(element);
        if (!around || !fill) continue;
        const border = parse(style.borderTopColor);
        const borderWidth = parseFloat(style.borderTopWidth);
        const fillRatio = ratio(fill, around);
        const borderRatio = border && borderWidth > 0 ? ratio(over(border, around), around) : 1;
        // A control drawn without fill or border (a text button) has no shape to check, and the
        // theme's outlined control (a hairline of ink at 20 % around a readable label) is its
        // specified look; every other shape must stand out at 3:1 by its fill or its border.
        const hasShape = fillRatio > 1.01 || borderRatio > 1.01;
        const outlined = borderWidth > 0 && border && sameColour(border, hairline);
        const value = Math.max(fillRatio, borderRatio);
        if (hasShape && !outlined && value < 3 - 0.005) {
          failures.push({
            kind: "shape",
            text: element.textContent.trim().slice(0, 60),
            ratio: Number(value.toFixed(2)),
            needed: 3,
            selector: describe(element),
          });
        }
      }
    }
    return failures;
  });
}
