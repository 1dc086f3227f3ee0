// Placeholder until the password sign-in lands.
#include "windows_login/password_sign_in.h"

namespace velmora {

std::optional<std::string> sign_in_windows(fw::AppHandle&, const std::string&, NativeSessionPtr, std::string,
                                           std::string) {
  return std::string("Sign-in is unavailable.");
}

}  // namespace velmora
