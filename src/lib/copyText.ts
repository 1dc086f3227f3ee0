/**
 * Copies text to the clipboard. Uses the clipboard interface when there is
 * one; when it is missing or refuses, falls back to the document's copy
 * command. Neither outcome is reported: the promise settles once the copy
 * was attempted.
 */
export async function copyText(text: string): Promise<void> {
  const clipboard = typeof navigator === "undefined" ? undefined : navigator.clipboard;
  if (clipboard && typeof clipboard.writeText === "function") {
    try {
      await clipboard.writeText(text);
      return;
    } catch {
      // refused (no permission, no focus): try the copy command below
    }
  }
  copyWithCommand(text);
}

function copyWithCommand(text: string) {
  if (typeof document === "undefined" || !document.body) return;
  const area = document.createElement("textarea");
  area.value = text;
  area.readOnly = true;
  area.setAttribute("aria-hidden", "true");
  // Kept off screen; set through the style object, which the page's content policy allows.
  area.style.position = "fixed";
  area.style.top = "0";
  area.style.left = "-9999px";
  document.body.appendChild(area);
  try {
    area.select();
    document.execCommand?.("copy");
  } catch {
    // nothing to report
  } finally {
    area.remove();
  }
}
