// The signed-in user's own profile: display name and profile photo.
import { t, unprocessable } from "../../validation.mjs";

/** The largest photo, as the bytes its Base64 text decodes to. */
export const PROFILE_PHOTO_MAX_BYTES = 256 * 1024;

const PHOTO_DATA_URL = /^data:(image\/png|image\/jpeg);base64,([A-Za-z0-9+/]*={0,2})$/;
const SIGNATURES = {
  "image/png": [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a],
  "image/jpeg": [0xff, 0xd8, 0xff],
};

/** Why a photo value is refused, or null when it is a small PNG or JPEG data URL. */
export function photoProblem(value) {
  const match = PHOTO_DATA_URL.exec(value);
  if (!match || match[2].length % 4 !== 0) return "The photo must be a PNG or JPEG image.";
  const bytes = Buffer.from(match[2], "base64");
  if (bytes.length > PROFILE_PHOTO_MAX_BYTES) return "The photo must be no larger than 256 KiB.";
  const signature = SIGNATURES[match[1]];
  if (!signature.every((byte, index) => bytes[index] === byte)) return "The photo must be a PNG or JPEG image.";
  return null;
}

const PROFILE = {
  full_name: t.string({ required: true, trim: true, min: 1, max: 255 }),
  profile_photo_url: t.string({ nullable: true }),
};

export const routes = [
  {
    method: "PATCH",
    path: "/auth/me",
    access: "user",
    body: PROFILE,
    partial: true,
    handler({ store, user, input }) {
      const photo = input.profile_photo_url;
      // The stored value may come back unchanged (whatever it is); a new one must be a small image.
      if (typeof photo === "string" && photo !== (user.profile_photo_url ?? null)) {
        const problem = photoProblem(photo);
        if (problem) throw unprocessable(["body", "profile_photo_url"], problem);
      }
      if (input.full_name !== undefined) user.full_name = input.full_name;
      if (photo !== undefined) user.profile_photo_url = photo;
      return store.publicUser(user);
    },
  },
];
