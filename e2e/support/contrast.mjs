// What axe-core does not check of a page's contrast: the shapes that identify a
// control (WCAG 1.4.11, 3:1). A field is known by its outline, so its border or its
// fill must stand out from what surrounds it; a control of the page header (the
// theme's one control shape) likewise; a button without text is known by its
// icon, so the icon's colour must stand out from the button. Buttons with text are
// known by their text, whose contrast axe checks. WCAG 2 luminance and ratio.

/**
 * A control whose shape does not stand out.
 * @typedef {{ kind: "field" | "header control" | "icon", text: string, ratio: number, selector: string }} OutlineFailure
 */

/**
 * Runs in the page. Answers the controls drawn now whose identifying shape stays under 3:1.
 *
 * @param {import("playwright-core").Page} page
 * @returns {Promise<OutlineFailure[]>}
 */
export function findControlOutlineFailures(page) {
  return page.evaluate(() => {
    // Computed colours come in several syntaxes (rgb, oklab, color(srgb …)): a canvas reads them all.
    const canvas = document.createElement("canvas");
    canvas.width = 1;
    canvas.height = 1;
    const context = /** @type {CanvasRenderingContext2D} */ (canvas.getContext("2d", { willReadFrequently: true }));
    /** @param {string} value */
    const parse = (value) => {
      if (!value || value === "transparent") return { r: 0, g: 0, b: 0, a: 0 };
      context.clearRect(0, 0, 1, 1);
      context.fillStyle = "rgba(0, 0, 0, 0)";
      context.fillStyle = value;
      context.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = context.getImageData(0, 0, 1, 1).data;
      return { r, g, b, a: a / 255 };
    };
    /** @typedef {{ r: number, g: number, b: number, a: number }} Colour */
    /** @param {Colour} top @param {Colour} bottom @returns {Colour} */
    const over = (top, bottom) => ({
      r: top.r * top.a + bottom.r * (1 - top.a),
      g: top.g * top.a + bottom.g * (1 - top.a),
      b: top.b * top.a + bottom.b * (1 - top.a),
      a: 1,
    });
    /** @param {number} value */
    const channel = (value) => {
      const c = value / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    /** @param {Colour} colour */
    const luminance = ({ r, g, b }) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    /** @param {Colour} x @param {Colour} y */
    const ratio = (x, y) => {
      const [hi, lo] = [luminance(x), luminance(y)].sort((p, q) => q - p);
      return (hi + 0.05) / (lo + 0.05);
    };
    /**
     * The solid colour behind and of an element (its own fill included), or null when an image or gradient lies under it.
     * @param {Element} element
     */
    const backdrop = (element) => {
      const layers = [];
      for (let node = /** @type {Element | null} */ (element); node; node = node.parentElement) {
        const style = getComputedStyle(node);
        if (style.backgroundImage !== "none") return null;
        const colour = parse(style.backgroundColor);
        if (colour.a > 0) {
          layers.push(colour);
          if (colour.a >= 1) break;
        }
      }
      let result = { r: 255, g: 255, b: 255, a: 1 };
      for (const layer of layers.reverse()) result = over(layer, result);
      return result;
    };
    /** @param {Element} element */
    const visible = (element) => {
      const rect = element.getBoundingClientRect();
      if (rect.width < 1 || rect.height < 1) return false;
      // The inside of a closed disclosure is not drawn (its styles are not even kept up to date); only its summary is.
      const disclosure = element.closest("details:not([open])");
      if (disclosure && !element.closest("summary")?.parentElement?.isSameNode(disclosure)) return false;
      for (let node = /** @type {Element | null} */ (element); node; node = node.parentElement) {
        const style = getComputedStyle(node);
        if (style.visibility === "hidden" || style.display === "none" || Number(style.opacity) === 0) return false;
      }
      return true;
    };
    /** @param {Element} element */
    const describe = (element) => {
      const id = element.id ? `#${element.id}` : "";
      const classes =
        typeof element.className === "string" && element.className
          ? `.${element.className.trim().split(/\s+/).slice(0, 4).join(".")}`
          : "";
      return `${element.tagName.toLowerCase()}${id}${classes}`;
    };
    /** The better of an element's border and fill against what surrounds it. @param {Element} element */
    const outlineRatio = (element) => {
      const around = element.parentElement && backdrop(element.parentElement);
      const fill = backdrop(element);
      if (!around || !fill) return null;
      const style = getComputedStyle(element);
      const width = parseFloat(style.borderTopWidth);
      const border = width > 0 && style.borderTopStyle !== "none" ? ratio(over(parse(style.borderTopColor), around), around) : 1;
      return Math.max(ratio(fill, around), border);
    };

    /** @type {OutlineFailure[]} */
    const failures = [];
    /** @param {OutlineFailure["kind"]} kind @param {Element} element @param {number | null} value */
    const report = (kind, element, value) => {
      if (value !== null && value < 3 - 0.005) {
        failures.push({
          kind,
          text: (element.textContent ?? "").trim().slice(0, 60),
          ratio: Number(value.toFixed(2)),
          selector: describe(element),
        });
      }
    };
    const FIELDS =
      "input:not([type=checkbox], [type=radio], [type=range], [type=color], [type=file], [type=hidden], [type=button], [type=submit], [type=reset], [type=image]), select, textarea";
    const HEADER_CONTROLS =
      ":is([data-page-header], [data-page-toolbar]) :is(button, select, [data-header-control]):not([data-header-menu] *, [data-header-segments] *), [data-header-segments]";
    for (const field of document.body.querySelectorAll(FIELDS)) {
      if (visible(field) && !(/** @type {HTMLInputElement} */ (field).disabled)) report("field", field, outlineRatio(field));
    }
    for (const control of document.body.querySelectorAll(HEADER_CONTROLS)) {
      if (visible(control) && !control.matches(":disabled")) report("header control", control, outlineRatio(control));
    }
    for (const button of document.body.querySelectorAll("button, [role=button]")) {
      if ((button.textContent ?? "").trim() !== "" || button.matches(":disabled") || !visible(button)) continue;
      const icon = button.querySelector("svg");
      const fill = backdrop(button);
      if (!icon || !visible(icon) || !fill) continue;
      // The icon is drawn by its first shape; an icon that points to a shared symbol draws it in the icon's colour.
      const shape = icon.querySelector("path, circle, line, polyline, polygon, rect, ellipse");
      const style = getComputedStyle(shape ?? icon);
      const paint = style.stroke !== "none" ? style.stroke : style.fill;
      const drawn = !shape && icon.querySelector("use") ? getComputedStyle(icon).color : paint;
      report("icon", button, ratio(over(parse(drawn === "currentcolor" ? style.color : drawn), fill), fill));
    }
    return failures;
  });
}
