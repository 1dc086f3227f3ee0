/**
 * Keeps a file dropped outside a file input from being opened by the web view
 * (which would navigate away from the application). Drops onto an enabled
 * file input and drops without files are left alone, and the event always
 * keeps propagating.
 */
function isEnabledFileInput(target: EventTarget | null): boolean {
  return target instanceof HTMLInputElement && target.type === "file" && !target.disabled;
}

function carriesFiles(event: DragEvent): boolean {
  const types = event.dataTransfer?.types;
  return Boolean(types && Array.from(types).includes("Files"));
}

/** Installs the guard; returns the function that removes it. */
export function installFileDropGuard(): () => void {
  const onDrop = (event: DragEvent) => {
    if (carriesFiles(event) && !isEnabledFileInput(event.target)) event.preventDefault();
  };
  window.addEventListener("drop", onDrop);
  return () => window.removeEventListener("drop", onDrop);
}
