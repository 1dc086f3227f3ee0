// @vitest-environment node
import {
  PHOTO_PREPARATION_UNAVAILABLE,
  PHOTO_RESULT_TOO_LARGE,
  PHOTO_TOO_BIG,
  PHOTO_UNREADABLE,
  PHOTO_UNREADABLE_TYPE,
  preparePhoto,
  scaledPhotoSize,
  type PhotoEnvironment,
} from "./preparePhoto";

describe("scaledPhotoSize", () => {
  it.each([
    [4000, 3000, { width: 1920, height: 1440 }],
    [3000, 4000, { width: 1440, height: 1920 }],
    [1000, 800, { width: 1000, height: 800 }],
    [1920, 1080, { width: 1920, height: 1080 }],
    [20000, 1, { width: 1920, height: 1 }],
    [0, 100, null],
    [100, 0, null],
    [Number.NaN, 100, null],
  ])("%s × %s → %j", (width, height, size) => {
    expect(scaledPhotoSize(width, height)).toEqual(size);
  });
});

function stubEnvironment({
  width = 4000,
  height = 3000,
  result = "data:image/jpeg;base64,AAAA",
  context = true,
  loadFails = false,
} = {}) {
  const drawn: unknown[][] = [];
  const canvas = {
    width: 0,
    height: 0,
    getContext: () =>
      context
        ? {
            fillStyle: "",
            fillRect: (...args: unknown[]) => drawn.push(["fill", ...args]),
            drawImage: (...args: unknown[]) => drawn.push(["draw", ...args.slice(1)]),
          }
        : null,
    toDataURL: vi.fn(() => result),
  };
  const revoked: string[] = [];
  const environment: PhotoEnvironment = {
    loadImage: async () => {
      if (loadFails) throw new DOMException("The source image cannot be decoded.", "EncodingError");
      return { naturalWidth: width, naturalHeight: height, source: {} as CanvasImageSource };
    },
    createCanvas: () => canvas as unknown as HTMLCanvasElement,
    createObjectURL: () => "blob:photo",
    revokeObjectURL: (url) => revoked.push(url),
  };
  return { environment, canvas, drawn, revoked };
}

const fileOf = (bytes: number) => ({ size: bytes }) as Blob;

describe("preparePhoto", () => {
  it("draws a 4000 × 3000 photo on white at 1920 × 1440 and encodes JPEG at 0.82", async () => {
    const { environment, canvas, drawn, revoked } = stubEnvironment();
    await expect(preparePhoto(fileOf(5_000_000), environment)).resolves.toBe("data:image/jpeg;base64,AAAA");
    expect([canvas.width, canvas.height]).toEqual([1920, 1440]);
    expect(drawn).toEqual([
      ["fill", 0, 0, 1920, 1440],
      ["draw", 0, 0, 1920, 1440],
    ]);
    expect(canvas.toDataURL).toHaveBeenCalledWith("image/jpeg", 0.82);
    expect(revoked).toEqual(["blob:photo"]);
  });

  type Case = [string, { bytes?: number; width?: number; context?: boolean; result?: string; loadFails?: boolean }, string];
  it.each<Case>([
    ["an empty file", { bytes: 0 }, PHOTO_TOO_BIG],
    ["one byte over 30 MB", { bytes: 31_457_281 }, PHOTO_TOO_BIG],
    ["a picture without a size", { width: 0 }, PHOTO_UNREADABLE],
    ["no drawing context", { context: false }, PHOTO_PREPARATION_UNAVAILABLE],
    ["an encoder that answers PNG", { result: "data:image/png;base64,AAAA" }, PHOTO_RESULT_TOO_LARGE],
    ["a result over 7,000,000 characters", { result: "data:image/jpeg;base64," + "A".repeat(7_000_000) }, PHOTO_RESULT_TOO_LARGE],
    ["an undecodable file", { loadFails: true }, PHOTO_UNREADABLE_TYPE],
  ])("refuses %s", async (_case, { bytes = 1000, ...stub }, message) => {
    const { environment, revoked } = stubEnvironment(stub);
    await expect(preparePhoto(fileOf(bytes), environment)).rejects.toThrow(message);
    if (bytes > 0 && bytes <= 31_457_280) expect(revoked).toEqual(["blob:photo"]);
  });

  it("accepts a file of exactly 30 MB", async () => {
    const { environment } = stubEnvironment({ width: 1000, height: 800 });
    await expect(preparePhoto(fileOf(31_457_280), environment)).resolves.toMatch(/^data:image\/jpeg;base64,/);
  });
});
