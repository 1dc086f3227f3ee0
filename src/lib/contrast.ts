/** WCAG 2 contrast of sRGB colours, and the text colour that reads on a colour the user chose. */

export type Rgb = readonly [number, number, number];

/** The channels of a "#rrggbb" colour, or null for any other text. */
export function parseHexColor(color: string): Rgb | null {
  const match = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(color.trim());
  return match ? [Number.parseInt(match[1], 16), Number.parseInt(match[2], 16), Number.parseInt(match[3], 16)] : null;
}

function linear(channel: number): number {
  const value = channel / 255;
  return value <= 0.03928 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
}

export function relativeLuminance([red, green, blue]: Rgb): number {
  return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

/** From 1 (the same colour) to 21 (black on white). */
export function contrastRatio(first: Rgb, second: Rgb): number {
  const [lighter, darker] = [relativeLuminance(first), relativeLuminance(second)].sort((a, b) => b - a);
  return (lighter + 0.05) / (darker + 0.05);
}

const BLACK: Rgb = [0, 0, 0];
const WHITE: Rgb = [255, 255, 255];

/**
 * Black or white, whichever stands out more on `background` ("#rrggbb"; white for anything else). One of the two
 * always reaches 4.5:1, whatever the colour.
 */
export function readableTextColor(background: string): "#000000" | "#ffffff" {
  const channels = parseHexColor(background);
  if (!channels) return "#ffffff";
  return contrastRatio(channels, BLACK) > contrastRatio(channels, WHITE) ? "#000000" : "#ffffff";
}
