// @vitest-environment node
/**
 * The stylesheet compiled the way the build compiles it, for a chosen set of
 * class names: checks that the utility vocabulary means what components
 * expect of it. How the rules look in a real browser is checked end to end.
 */
import { readFile, readdir } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { compile } from "tailwindcss";
import { contrastRatio, type Rgb } from "@/lib/contrast";

const stylesDir = path.dirname(fileURLToPath(import.meta.url));
const projectDir = path.resolve(stylesDir, "../..");

async function loadStylesheet(id: string, base: string) {
  const file = id === "tailwindcss" ? path.join(projectDir, "node_modules/tailwindcss/index.css") : path.resolve(base, id);
  return { path: file, base: path.dirname(file), content: await readFile(file, "utf8") };
}

let build: (candidates: string[]) => string;

beforeAll(async () => {
  const entry = path.join(stylesDir, "index.css");
  const compiler = await compile(await readFile(entry, "utf8"), { base: stylesDir, loadStylesheet });
  build = (candidates) => compiler.build(candidates);
});

/** The body of the first rule whose selector starts with `selector`. */
function ruleOf(css: string, selector: string): string {
  const start = css.indexOf(`${selector} {`);
  if (start < 0) return "";
  let depth = 0;
  for (let i = css.indexOf("{", start); i < css.length; i += 1) {
    if (css[i] === "{") depth += 1;
    if (css[i] === "}" && --depth === 0) return css.slice(start, i + 1);
  }
  return "";
}

describe("utility vocabulary", () => {
  it.each([
    ["bg-ink/10", ".bg-ink\\/10", ["color-mix(in oklab, rgb(var(--color-ink)) 10%, transparent)"]],
    ["text-auth-panel-foreground", ".text-auth-panel-foreground", ["color: rgb(var(--color-auth-panel-foreground))"]],
    ["border-danger-border", ".border-danger-border", ["border-color: rgb(var(--color-danger-border))"]],
    ["ring-icon-accent/10", ".ring-icon-accent\\/10", ["rgb(var(--color-icon-accent)) 10%"]],
    ["max-w-xs", ".max-w-xs", ["max-width: var(--container-xs)"]],
    ["shadow-sm", ".shadow-sm", ["0 1px 2px 0 var(--tw-shadow-color, rgb(0 0 0 / 0.05))"]],
    ["shadow-shell", ".shadow-shell", ["0 24px 80px var(--tw-shadow-color, rgb(23 32 38 / 0.12))"]],
    ["rounded", ".rounded", ["border-radius: 0.25rem"]],
    ["z-80", ".z-80", ["z-index: 80"]],
    ["text-4xl", ".text-4xl", ["font-size: var(--text-4xl)"]],
    ["animate-spin", ".animate-spin", ["animation: var(--animate-spin)"]],
    ["dark:bg-surface", '.dark\\:bg-surface:where([data-theme="dark"], [data-theme="dark"] *)', ["rgb(var(--color-surface))"]],
    ["backdrop:bg-black/50", ".backdrop\\:bg-black\\/50::backdrop", ["50%"]],
  ])("%s", (candidate, selector, expected) => {
    const rule = ruleOf(build([candidate]), selector);
    expect(rule, `no rule ${selector}`).not.toBe("");
    for (const piece of expected) expect(rule).toContain(piece);
  });

  it("takes its measures from the theme's own scale", () => {
    const css = build(["max-w-xs", "text-4xl", "animate-spin", "ease-out", "p-4"]);
    expect(ruleOf(css, ".p-4")).toContain("padding: calc(var(--spacing) * 4)");
    for (const declaration of [
      "--container-xs: 20rem",
      "--text-4xl: 2.25rem",
      "--text-4xl--line-height: calc(2.5 / 2.25)",
      "--animate-spin: spin 1s linear infinite",
      "--ease-out: cubic-bezier(0, 0, 0.2, 1)",
      "--spacing: 0.25rem",
    ]) {
      expect(css).toContain(declaration);
    }
  });

  it("only emits a dark: rule under a data-theme of dark, never under the system preference", () => {
    const css = build(["dark:text-danger"]);
    expect(css).toContain('.dark\\:text-danger:where([data-theme="dark"], [data-theme="dark"] *)');
    expect(css).not.toContain("prefers-color-scheme");
  });
});

describe("theme tokens", () => {
  it("declares dark values by default and light values only for data-theme light", () => {
    const css = build([]);
    const dark = ruleOf(css, ":root");
    const light = ruleOf(css, ':root[data-theme="light"]');
    expect(dark).toContain("color-scheme: dark");
    expect(dark).toContain("--color-ink: 235 240 242");
    expect(dark).toContain("--color-auth-panel: 23 32 38");
    expect(light).toContain("color-scheme: light");
    expect(light).toContain("--color-ink: 23 32 38");
    expect(light).toContain("--color-surface: 255 255 255");
  });
});

/** The RGB triplets a rule of the compiled sheet declares, by token name (without `--color-`). */
function tokensOf(rule: string): Record<string, Rgb> {
  const tokens: Record<string, Rgb> = {};
  for (const [, name, red, green, blue] of rule.matchAll(/--color-([\w-]+): (\d+) (\d+) (\d+);/g)) {
    tokens[name] = [Number(red), Number(green), Number(blue)];
  }
  return tokens;
}

describe("readable colours", () => {
  const themes = () => {
    const css = build([]);
    const dark = tokensOf(ruleOf(css, ":root"));
    return { dark, light: { ...dark, ...tokensOf(ruleOf(css, ':root[data-theme="light"]')) } };
  };

  // Each status: its text token, the panel it is written on, and that panel's border.
  const STATUSES = [
    ["danger", "danger-muted", "danger-border"],
    ["warning", "warning-muted", "warning-border"],
    ["success", "success-muted", "success-border"],
    ["info", "sky", "info-border"],
  ] as const;

  it.each(["dark", "light"] as const)("%s: every status text reads at 4.5:1 on its panel, the surface and the page", (theme) => {
    const tokens = themes()[theme];
    for (const [text, panel] of STATUSES) {
      for (const background of [panel, "surface", "linen"]) {
        expect(contrastRatio(tokens[text], tokens[background]), `${text} on ${background}`).toBeGreaterThanOrEqual(4.5);
      }
    }
  });

  it.each(["dark", "light"] as const)("%s: a control's outline stands out at 3:1 from the surface and the page", (theme) => {
    const tokens = themes()[theme];
    for (const background of ["surface", "linen"]) {
      expect(contrastRatio(tokens["control-border"], tokens[background]), background).toBeGreaterThanOrEqual(3);
    }
  });
});

describe("literal palette colours in the dark theme", () => {
  const PALETTE_CLASS =
    /(?<![\w-])((?:[\w-]+:)*)(?:bg|text|border(?:-[trblxy])?|ring|outline|fill|stroke|divide|decoration|accent)-([a-z]+)-(50|[1-9]00|950)(?:\/\d+)?(?![\w-])/g;
  const TAILWIND_HUES = new Set(
    "red orange amber yellow lime green emerald teal cyan sky blue indigo violet purple fuchsia pink rose slate gray zinc neutral stone".split(
      " ",
    ),
  );
  const sourceDir = path.resolve(stylesDir, "..");

  let scanned: Promise<{ file: string; variants: string; hue: string; shade: string }[]> | undefined;
  const paletteUses = () => (scanned ??= scanSources());

  async function scanSources() {
    const uses: { file: string; variants: string; hue: string; shade: string }[] = [];
    for (const name of await readdir(sourceDir, { recursive: true })) {
      if (!/\.tsx?$/.test(name) || /\.test\.tsx?$/.test(name)) continue;
      const text = await readFile(path.join(sourceDir, name), "utf8");
      for (const [, variants, hue, shade] of text.matchAll(PALETTE_CLASS)) {
        if (TAILWIND_HUES.has(hue)) uses.push({ file: name, variants, hue, shade });
      }
    }
    return uses;
  }

  it("remaps every hue the markup uses, so none keeps its light shade on a dark panel", async () => {
    const uses = await paletteUses();
    expect(uses.length).toBeGreaterThan(0);
    const remapped = ruleOf(build([]), ':root:not([data-theme="light"])');
    const missing = uses.filter(({ hue, shade }) => !remapped.includes(`--color-${hue}-${shade}:`));
    expect(missing, "add the hue to dark-adjustments.css").toEqual([]);
  });

  it("has no dark: palette colour, which would fight the remapping", async () => {
    const fighting = (await paletteUses()).filter(({ variants }) => variants.includes("dark:"));
    expect(fighting).toEqual([]);
  });
});
