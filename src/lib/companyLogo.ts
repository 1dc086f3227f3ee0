// A chosen logo file made into a small data URL of its own image type: tested,
// scaled to fit a 512-pixel square, encoded again and refused when still large.
export const LOGO_MAX_FILE_BYTES = 5 * 1024 * 1024;
export const LOGO_MAX_DIMENSION = 512;
export const LOGO_MAX_ENCODED_BYTES = 256 * 1024;
export const LOGO_TYPES = ["image/png", "image/jpeg"];

function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result ?? ""));
    reader.onerror = () => reject(new Error("Unable to read this image."));
    reader.readAsDataURL(file);
  });
}

function decodeImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error("This image could not be opened."));
    image.src = url;
  });
}

/** Bytes that a Base64 text decodes to, from its length and padding. */
export function base64DecodedBytes(base64: string): number {
  const padding = base64.endsWith("==") ? 2 : base64.endsWith("=") ? 1 : 0;
  return Math.floor((base64.length * 3) / 4) - padding;
}

/** The logo's data URL, or a failure with the message to show. */
export async function prepareCompanyLogo(file: File): Promise<string> {
  if (!LOGO_TYPES.includes(file.type)) throw new Error("Choose a PNG or JPG image.");
  if (file.size < 1 || file.size > LOGO_MAX_FILE_BYTES) throw new Error("Choose an image no larger than 5 MB.");
  const source = await readAsDataUrl(file);
  const image = await decodeImage(source);
  const scale = Math.min(1, LOGO_MAX_DIMENSION / Math.max(image.naturalWidth, image.naturalHeight));
  const canvas = document.createElement("canvas");
  canvas.width = Math.max(1, Math.round(image.naturalWidth * scale));
  canvas.height = Math.max(1, Math.round(image.naturalHeight * scale));
  const context = canvas.getContext("2d");
  if (!context) throw new Error("Unable to prepare this logo.");
  context.drawImage(image, 0, 0, canvas.width, canvas.height);
  const prefix = `data:${file.type};base64,`;
  const result = canvas.toDataURL(file.type);
  if (!result.startsWith(prefix) || base64DecodedBytes(result.slice(prefix.length)) > LOGO_MAX_ENCODED_BYTES) {
    throw new Error("Choose a simpler or smaller logo image.");
  }
  return result;
}
