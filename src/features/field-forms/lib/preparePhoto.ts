/**
 * Photos are reduced in the page before upload: the longer side to at most
 * 1920 pixels, drawn on white and re-encoded as JPEG. Drawing on a canvas also
 * leaves the original file's embedded data (its location among it) behind.
 */
export const MAX_PHOTO_FILE_BYTES = 30 * 1024 * 1024;
export const MAX_PHOTO_EDGE = 1920;
export const PHOTO_JPEG_QUALITY = 0.82;
export const MAX_PHOTO_DATA_URL_CHARS = 7_000_000;
export const JPEG_DATA_URL_PREFIX = "data:image/jpeg;base64,";

export const PHOTO_TOO_BIG = "Choose a photo up to 30 MB.";
export const PHOTO_UNREADABLE = "Unable to read photo.";
export const PHOTO_UNREADABLE_TYPE = "Unable to read photo. Try a JPEG or PNG.";
export const PHOTO_PREPARATION_UNAVAILABLE = "Photo preparation is unavailable.";
export const PHOTO_RESULT_TOO_LARGE = "Photo is too large. Choose a smaller photo.";

/** A refusal of our own, whose message is shown as it is. */
export class PhotoPreparationError extends Error {}

/** The canvas size for a picture of the given natural size, or null when it cannot be scaled. */
export function scaledPhotoSize(width: number, height: number): { width: number; height: number } | null {
  const scale = Math.min(1, MAX_PHOTO_EDGE / Math.max(width, height));
  if (!Number.isFinite(scale) || width === 0 || height === 0) return null;
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** What preparation needs of the page; tests hand in stand-ins. */
export interface PhotoEnvironment {
  loadImage(url: string): Promise<{ naturalWidth: number; naturalHeight: number; source: CanvasImageSource }>;
  createCanvas(): HTMLCanvasElement;
  createObjectURL(file: Blob): string;
  revokeObjectURL(url: string): void;
}

function loadImageElement(url: string) {
  return new Promise<HTMLImageElement>((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error(""));
    image.src = url;
  })
    .then(async (image) => {
      // Decoding ahead of drawing keeps a large photo from being drawn half-decoded.
      if (typeof image.decode === "function") await image.decode();
      return image;
    })
    .then((image) => ({ naturalWidth: image.naturalWidth, naturalHeight: image.naturalHeight, source: image }));
}

export const pageEnvironment: PhotoEnvironment = {
  loadImage: loadImageElement,
  createCanvas: () => document.createElement("canvas"),
  createObjectURL: (file) => URL.createObjectURL(file),
  revokeObjectURL: (url) => URL.revokeObjectURL(url),
};

/** The JPEG data URL to upload for a picked file; rejects with the sentence to show. */
export async function preparePhoto(file: Blob, environment: PhotoEnvironment = pageEnvironment): Promise<string> {
  if (file.size === 0 || file.size > MAX_PHOTO_FILE_BYTES) throw new PhotoPreparationError(PHOTO_TOO_BIG);
  const url = environment.createObjectURL(file);
  try {
    const image = await environment.loadImage(url);
    const size = scaledPhotoSize(image.naturalWidth, image.naturalHeight);
    if (!size) throw new PhotoPreparationError(PHOTO_UNREADABLE);
    const canvas = environment.createCanvas();
    canvas.width = size.width;
    canvas.height = size.height;
    const context = canvas.getContext("2d");
    if (!context) throw new PhotoPreparationError(PHOTO_PREPARATION_UNAVAILABLE);
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, size.width, size.height);
    context.drawImage(image.source, 0, 0, size.width, size.height);
    const dataUrl = canvas.toDataURL("image/jpeg", PHOTO_JPEG_QUALITY);
    if (!dataUrl.startsWith(JPEG_DATA_URL_PREFIX) || dataUrl.length > MAX_PHOTO_DATA_URL_CHARS) {
      throw new PhotoPreparationError(PHOTO_RESULT_TOO_LARGE);
    }
    return dataUrl;
  } catch (error) {
    if (error instanceof PhotoPreparationError) throw error;
    throw new PhotoPreparationError(PHOTO_UNREADABLE_TYPE);
  } finally {
    environment.revokeObjectURL(url);
  }
}
