import { SUPPORT_MAILBOX } from "@/lib/supportMailbox";

/** Puts the support address on the clipboard; fails when neither the clipboard nor the copy command works. */
export async function copySupportAddress(): Promise<void> {
  const clipboard = typeof navigator === "undefined" ? undefined : navigator.clipboard;
  if (clipboard && typeof clipboard.writeText === "function") {
    try {
      await clipboard.writeText(SUPPORT_MAILBOX);
      return;
    } catch {
      // Refused: the copy command below may still work.
    }
  }
  const field = document.createElement("textarea");
  field.value = SUPPORT_MAILBOX;
  field.readOnly = true;
  field.style.position = "fixed";
  field.style.left = "-9999px";
  const focused = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  document.body.appendChild(field);
  let copied: boolean;
  try {
    field.focus();
    field.select();
    copied = document.execCommand("copy");
  } finally {
    field.remove();
    focused?.focus();
  }
  if (!copied) throw new Error("Clipboard unavailable");
}
