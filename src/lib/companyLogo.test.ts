import { LOGO_MAX_ENCODED_BYTES, LOGO_MAX_FILE_BYTES, prepareCompanyLogo } from "./companyLogo";

// The image decoder and the canvas are stubbed: the test fixes the picture's natural size,
// whether it decodes, and what the encoder returns for the canvas it was given.
let natural = { width: 0, height: 0 };
let decodes = true;
let encoded: (type: string, canvas: HTMLCanvasElement) => string;
let drawn: { width: number; height: number } | null;

class FakeImage {
  naturalWidth = 0;
  naturalHeight = 0;
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  set src(_url: string) {
    this.naturalWidth = natural.width;
    this.naturalHeight = natural.height;
    queueMicrotask(() => (decodes ? this.onload?.() : this.onerror?.()));
  }
}

const base64Of = (bytes: number) =>
  "A".repeat(Math.ceil(bytes / 3) * 4 - (bytes % 3 === 0 ? 0 : 3 - (bytes % 3))).padEnd(Math.ceil(bytes / 3) * 4, "=");

function file(type: string, size = 1000) {
  const chosen = new File(["picture"], "logo", { type });
  Object.defineProperty(chosen, "size", { value: size });
  return chosen;
}

beforeEach(() => {
  natural = { width: 300, height: 200 };
  decodes = true;
  drawn = null;
  encoded = (type) => `data:${type};base64,${base64Of(1000)}`;
  vi.stubGlobal("Image", FakeImage);
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(function (this: HTMLCanvasElement) {
    return { drawImage: () => (drawn = { width: this.width, height: this.height }) } as unknown as CanvasRenderingContext2D;
  });
  vi.spyOn(HTMLCanvasElement.prototype, "toDataURL").mockImplementation(function (this: HTMLCanvasElement, type?: string) {
    return encoded(type ?? "image/png", this);
  });
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("prepareCompanyLogo", () => {
  it.each([
    [2000, 500, 512, 128],
    [300, 200, 300, 200],
    [4000, 1, 512, 1],
    [500, 2000, 128, 512],
    [512, 512, 512, 512],
  ])("draws a %i × %i image at %i × %i", async (width, height, drawnWidth, drawnHeight) => {
    natural = { width, height };
    await prepareCompanyLogo(file("image/png"));
    expect(drawn).toEqual({ width: drawnWidth, height: drawnHeight });
  });

  it("accepts a file of exactly 5 MB and keeps the file's own type", async () => {
    const result = await prepareCompanyLogo(file("image/jpeg", LOGO_MAX_FILE_BYTES));
    expect(result.startsWith("data:image/jpeg;base64,")).toBe(true);
    expect(HTMLCanvasElement.prototype.toDataURL).toHaveBeenCalledWith("image/jpeg");
  });

  it.each([
    ["an encoding of exactly 256 KiB", LOGO_MAX_ENCODED_BYTES, null],
    ["an encoding one byte over 256 KiB", LOGO_MAX_ENCODED_BYTES + 1, "Choose a simpler or smaller logo image."],
    ["an encoding two bytes over 256 KiB", LOGO_MAX_ENCODED_BYTES + 2, "Choose a simpler or smaller logo image."],
  ])("judges %s by the Base64 length", async (_case, bytes, message) => {
    encoded = (type) => `data:${type};base64,${base64Of(bytes)}`;
    const result = prepareCompanyLogo(file("image/png"));
    if (message) await expect(result).rejects.toThrow(message);
    else await expect(result).resolves.toMatch(/^data:image\/png;base64,/);
  });

  it.each([
    [
      "a runtime that falls back to PNG for a JPEG",
      () => void (encoded = () => `data:image/png;base64,${base64Of(10)}`),
      "Choose a simpler or smaller logo image.",
    ],
    ["content that is no image", () => void (decodes = false), "This image could not be opened."],
    [
      "a missing drawing surface",
      () => void vi.mocked(HTMLCanvasElement.prototype.getContext).mockReturnValue(null),
      "Unable to prepare this logo.",
    ],
  ])("refuses %s", async (_case, arrange, message) => {
    arrange();
    await expect(prepareCompanyLogo(file("image/jpeg"))).rejects.toThrow(message);
  });
});
