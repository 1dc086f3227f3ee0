#pragma once
// Start-up entry points of the browser hand-off, called by the start-up hook.
#include <string>
#include <vector>

#include "native_auth/native_session.h"
#include "velmora/framework/app_handle.h"

namespace velmora {

// Registers the "deep-link://new-url" listener, then handles the start links.
// True when at least one start link is a valid sign-in hand-off link.
bool handle_startup_deep_links(fw::AppHandle& app, const NativeSessionPtr& session);

// The part of handle_startup_deep_links after the listener is registered, for
// the links the deep-link facility answered (or its error).
bool handle_start_links(fw::AppHandle& app, const NativeSessionPtr& session,
                        const fw::Result<std::vector<std::string>>& start_links);

// Restores "pending-native-handoff.json" and resumes its worker. True when restored.
bool restore_pending_handoff(fw::AppHandle& app, NativeSessionPtr session);

}  // namespace velmora
