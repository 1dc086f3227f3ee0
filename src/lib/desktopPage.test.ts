// The page the desktop shell serves: the shell replaces the style nonce
// placeholder per response and allows scripts only by file hash, so the page
// must keep the placeholder and carry no inline script.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";

const html = readFileSync(resolve(process.cwd(), "index.html"), "utf8");
const doc = new DOMParser().parseFromString(html, "text/html");

describe("index.html as served by the desktop shell", () => {
  it("marks its inline style element with the shell's nonce placeholder", () => {
    const styles = [...doc.querySelectorAll("style")];
    expect(styles.length).toBeGreaterThan(0);
    for (const style of styles) expect(style.getAttribute("nonce")).toBe("__VELMORA_STYLE_NONCE__");
  });

  it("loads every script from a file, none inline", () => {
    const scripts = [...doc.querySelectorAll("script")];
    expect(scripts.length).toBeGreaterThan(0);
    for (const script of scripts) {
      expect(script.getAttribute("src")).toBeTruthy();
      expect(script.textContent?.trim()).toBe("");
    }
  });

  it("names itself VELMORA, the window's title before the page sets its own", () => {
    expect(doc.title).toBe("VELMORA");
  });
});
