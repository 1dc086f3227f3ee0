// What the service accepts as a new password.
export const COMPROMISED_PASSWORD = "Choose a different password. This password is known to be compromised or too common.";

// A small stand-in for the breached-password list the service consults.
const COMMON_PASSWORDS = new Set([
  "password",
  "password1",
  "password123",
  "12345678",
  "123456789",
  "qwerty123",
  "letmein123",
  "iloveyou1",
  "welcome123",
  "velmora123",
]);

/** The reason a new password is refused, or null when it is acceptable. */
export function passwordProblem(password) {
  if (typeof password !== "string" || password.length < 8) return "Password must be at least 8 characters.";
  if (password.length > 1024) return "Password must be at most 1,024 characters.";
  if (!/\p{L}/u.test(password)) return "Password must include at least one letter.";
  if (COMMON_PASSWORDS.has(password.toLowerCase())) return COMPROMISED_PASSWORD;
  return null;
}
