/** Password limits and the requirements text shared by the password pages. */
export const PASSWORD_MIN_LENGTH = 8;
export const PASSWORD_MAX_LENGTH = 1024;
export const PASSWORD_REQUIREMENTS =
  "Use 8–1,024 characters. Include at least one letter. Known compromised or common passwords are not accepted. If rejected, choose a different unique password; a password manager can generate one.";
