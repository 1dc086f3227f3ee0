// Password hashing for the stand-in's users: salted scrypt, compared in constant time.
import { randomBytes, scryptSync, timingSafeEqual } from "node:crypto";

// Small cost: the stand-in runs in tests, and nothing here guards real accounts.
const SCRYPT_OPTIONS = { N: 1024, r: 8, p: 1 };

export function hashPassword(password) {
  const salt = randomBytes(16);
  const hash = scryptSync(String(password), salt, 32, SCRYPT_OPTIONS);
  return `${salt.toString("base64")}:${hash.toString("base64")}`;
}

export function verifyPassword(password, stored) {
  if (typeof password !== "string" || typeof stored !== "string") return false;
  const [saltText, hashText] = stored.split(":");
  const expected = Buffer.from(hashText ?? "", "base64");
  const actual = scryptSync(password, Buffer.from(saltText ?? "", "base64"), expected.length || 32, SCRYPT_OPTIONS);
  return expected.length === actual.length && timingSafeEqual(expected, actual);
}
