/** Colours of a computed fact by its tone; any other tone, or none, is neutral. */
export function toneClass(tone: string | null | undefined): string {
  switch (tone) {
    case "good":
      return "border-pine/30 bg-green-50 text-green-800";
    case "warning":
      return "border-amber-300 bg-amber-50 text-amber-800";
    case "danger":
      return "border-red-200 bg-red-50 text-red-700";
    default:
      return "border-ink/10 bg-surface text-ink";
  }
}
