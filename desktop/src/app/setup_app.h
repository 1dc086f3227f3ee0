#pragma once
// The start-up hook: runs once, on the main thread, just before the event loop starts.
#include "native_auth/native_session.h"
#include "velmora/framework/app_builder.h"

namespace velmora {

// Opens the window "main", then, stopping at the first that succeeds: hands
// the start-up links to the sign-in code, resumes a pending browser hand-off,
// or shows the main window again. Fails only when the window cannot be opened.
fw::Result<void> setup_app(fw::AppHandle& app, const NativeSessionPtr& session);

// The hook as installed in the builder; it holds its own session reference
// and releases it after running.
fw::SetupHook make_setup_hook(NativeSessionPtr session);

}  // namespace velmora
