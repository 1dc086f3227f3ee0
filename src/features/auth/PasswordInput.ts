// Public path of the password field with its show/hide toggle, and the password limits; they live in components/ and lib/.
export { PasswordInput, type PasswordInputProps } from "@/components/PasswordInput";
export { PASSWORD_MAX_LENGTH, PASSWORD_MIN_LENGTH } from "@/lib/passwordRules";
