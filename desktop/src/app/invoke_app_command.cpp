/*
 * Dispatches the application's own commands by name and turns their outcome into an answer to the
 * page. make_app_command_handler wraps invoke_app_command, which looks the name up in kCommands
 * and runs the matching body through run_body, either at once or in a spawned task. A body first
 * takes the session, web view or arguments it needs, then calls the function that does the work
 * and settles the resolver. The session is shared state held by the application and fetched anew
 * on each call, so it must be managed before a command that needs it arrives.
 */
#include "app/invoke_app_command.h"

#include "native_auth/native_session.h"
#include "native_auth/session_commands.h"
#include "native_calendar/native_calendar_commands.h"
#include "native_location/native_location.h"
#include "native_printing/print_finance_document.h"
#include "native_support/support_email.h"
#include "velmora/framework/access_table.h"
#include "velmora/framework/command_args.h"
#include "windows_login/password_sign_in.h"

namespace velmora {

namespace {

using fw::AppHandle;
using fw::InvokeRequest;
using fw::Json;
using fw::Resolver;

// The inline commands here work on the session; sign-in, mail, printing, location and calendar
// commands run as tasks and so do not hold up the calling thread.
enum class Runs { Inline, Task };

using Body = void (*)(AppHandle&, const InvokeRequest&, Resolver&, const AppCommandServices&);

struct AppCommand {
  const char* name;
  Runs runs;
  Body body;
};

// Values the framework supplies rather than the page.
fw::Result<NativeSessionPtr> take_session(AppHandle& app, const InvokeRequest& request) {
  // assemble_app puts the session there with builder.manage; without it the call is refused rather
  // than run on a null pointer.
  auto session = app.state().get<NativeSession>();
  if (!session) return fw::make_error(fw::invalid_args_text(request.command, "session", "state not managed"));
  return session;
}

// The calling web view, taken as a web-view window: its window holds only it.
fw::Result<std::string> take_webview(const InvokeRequest& request) {
  // Label main in window main passes; label side in window main is refused.
  if (request.webview_label != request.window_label)
    return fw::make_error(fw::invalid_args_text(request.command, "webview",
                                                "the calling web view is not the only web view of its window"));
  return request.webview_label;
}

void settle(Resolver& resolver, const fw::Result<Json>& answer) {
  if (answer) resolver.resolve(*answer);
  else resolver.reject(answer.error());
}

// NOLINTBEGIN(bugprone-macro-parentheses): `var` names the variable the macro declares.
#define VELMORA_TAKE(var, expr) \
  auto var = (expr);            \
  if (!var) return resolver.reject(var.error())
// NOLINTEND(bugprone-macro-parentheses)

void sign_in_windows_body(AppHandle& app, const InvokeRequest& request, Resolver& resolver, const AppCommandServices&) {
  // app and window need no taking; the rest in the order of the command's signature.
  VELMORA_TAKE(session, take_session(app, request));
  // Each take returns from the body at the first failure, so with both arguments missing the page
  // hears of email alone.
  VELMORA_TAKE(email, fw::string_arg(request, "email"));
  VELMORA_TAKE(password, fw::string_arg(request, "password"));
  auto failure = sign_in_windows(app, request.window_label, *session, std::move(*email), std::move(*password));
  // Here a value means failure, the reverse of a Result: an empty one is success.
  if (failure) resolver.reject(*failure);
  else resolver.resolve(nullptr);
}

void open_support_email_body(AppHandle& app, const InvokeRequest&, Resolver& resolver,
                             const AppCommandServices& services) {
  // The launch may block for as long as the mail program takes to start: it
  // runs on the blocking pool, which settles the call when it is done.
  auto launcher = services.mail_launcher;
  // The task gets its own copy, leaving resolver usable below if spawning throws.
  Resolver answer = resolver;
  try {
    // launcher is captured as a shared pointer because services may be gone once this body has
    // returned, while the task is still running.
    app.spawn_blocking([launcher, answer]() mutable {
      try {
        // An exception here is out of reach of run_body, which may have returned already, so the
        // inner handler must answer the call.
        auto opened = open_support_mail_client(launcher.get());
        if (opened) answer.resolve(nullptr);
        else answer.reject(opened.error());
      } catch (...) {
        answer.reject(kEmailAppFailure);
      }
    });
  } catch (...) {
    resolver.reject(kEmailAppFailure);
  }
}

void get_native_session_body(AppHandle& app, const InvokeRequest& request, Resolver& resolver,
                             const AppCommandServices&) {
  VELMORA_TAKE(session, take_session(app, request));
  NativeSessionSnapshot snapshot{current_session_token(**session)};
  // The snapshot is serialised to text and parsed back, so the page receives a JSON value and not
  // a string holding JSON. A parse error would throw and be answered by run_body.
  resolver.resolve(Json::parse(serialize_native_session_snapshot(snapshot)));
}

void logout_native_session_body(AppHandle& app, const InvokeRequest& request, Resolver& resolver,
                                const AppCommandServices&) {
  VELMORA_TAKE(session, take_session(app, request));
  logout_native_session(app, *session);
  resolver.resolve(nullptr);
}

void print_finance_document_body(AppHandle& app, const InvokeRequest& request, Resolver& resolver,
                                 const AppCommandServices&) {
  VELMORA_TAKE(webview, take_webview(request));
  settle(resolver, print_finance_document(app, *webview));
}

void invoke_return_to_native_login(AppHandle& app, const InvokeRequest& request, Resolver& resolver,
                                   const AppCommandServices&) {
  VELMORA_TAKE(session, take_session(app, request));
  return_to_native_login(app, request.window_label, *session);
  resolver.resolve(nullptr);
}

void native_location_current_body(AppHandle&, const InvokeRequest&, Resolver& resolver, const AppCommandServices&) {
  settle(resolver, native_location_current());
}

void native_calendar_event_body(AppHandle&, const InvokeRequest& request, Resolver& resolver,
                                const AppCommandServices&) {
  // Serves both upsert and update; the whole request is passed, so the command name stays
  // available.
  settle(resolver, native_calendar_event_command(request));
}

void native_calendar_delete_body(AppHandle&, const InvokeRequest& request, Resolver& resolver,
                                 const AppCommandServices&) {
  settle(resolver, native_calendar_delete_command(request));
}

void native_calendar_plain_body(AppHandle&, const InvokeRequest&, Resolver& resolver, const AppCommandServices&) {
  // Three commands share this body, and since no request is passed on, they are served alike.
  settle(resolver, native_calendar_without_payload());
}

void complete_native_session_hydration_body(AppHandle& app, const InvokeRequest& request, Resolver& resolver,
                                            const AppCommandServices&) {
  VELMORA_TAKE(session, take_session(app, request));
  complete_native_session_hydration(app, *session);
  resolver.resolve(nullptr);
}

void invoke_take_native_verification_callback(AppHandle& app, const InvokeRequest& request, Resolver& resolver,
                                              const AppCommandServices&) {
  VELMORA_TAKE(session, take_session(app, request));
  auto token = take_native_verification_callback(request.window_label, *session);
  // Having no token to hand over is an ordinary answer, null, and not a refusal.
  resolver.resolve(token ? Json(*token) : Json(nullptr));
}

#undef VELMORA_TAKE

// By name length, then in this order; names compare byte for byte.
constexpr AppCommand kCommands[] = {
    {"sign_in_windows", Runs::Task, sign_in_windows_body},
    {"open_support_email", Runs::Task, open_support_email_body},
    {"get_native_session", Runs::Inline, get_native_session_body},
    {"logout_native_session", Runs::Inline, logout_native_session_body},
    {"print_finance_document", Runs::Task, print_finance_document_body},
    {"return_to_native_login", Runs::Inline, invoke_return_to_native_login},
    {"native_location_current", Runs::Task, native_location_current_body},
    {"native_calendar_upsert_event", Runs::Task, native_calendar_event_body},
    {"native_calendar_update_event", Runs::Task, native_calendar_event_body},
    {"native_calendar_delete_event", Runs::Task, native_calendar_delete_body},
    {"native_calendar_request_access", Runs::Task, native_calendar_plain_body},
    {"complete_native_session_hydration", Runs::Inline, complete_native_session_hydration_body},
    {"take_native_verification_callback", Runs::Inline, invoke_take_native_verification_callback},
    {"native_calendar_authorization_status", Runs::Task, native_calendar_plain_body},
    {"native_calendar_list_writable_calendars", Runs::Task, native_calendar_plain_body},
};

// The result points into the constant table, so it stays valid for tasks that run later.
// Sign_in_windows has the same 15 characters as sign_in_windows but fails the byte comparison,
// giving null.
const AppCommand* find_command(const std::string& name) {
  for (const auto& command : kCommands)
    if (std::char_traits<char>::length(command.name) == name.size() && name == command.name) return &command;
  return nullptr;
}

// Runs a body and makes sure the call is answered even if the body throws.
void run_body(const AppCommand& command, AppHandle& app, const InvokeRequest& request, Resolver resolver,
              const AppCommandServices& services) {
  // The body receives resolver by reference and may move from it, so a copy is kept for the
  // handlers.
  Resolver guard = resolver;
  try {
    command.body(app, request, resolver, services);
  } catch (const std::exception& e) {
    guard.reject("Command " + request.command + " failed: " + e.what());
  } catch (...) {
    guard.reject("Command " + request.command + " failed");
  }
}

}  // namespace

bool invoke_app_command(AppHandle& app, const InvokeRequest& request, Resolver resolver,
                        const AppCommandServices& services) {
  const AppCommand* command = find_command(request.command);
  // Nothing has touched the resolver yet, so the caller can still reject with it.
  if (!command) return false;
  if (command->runs == Runs::Inline) {
    run_body(*command, app, request, std::move(resolver), services);
    return true;
  }
  // The task owns copies of everything it uses; the application outlives it.
  AppHandle* app_ptr = &app;
  try {
    // resolver is copied into the task, not moved, so that the handler below can still reject if
    // spawn throws.
    app.spawn([command, app_ptr, request, resolver, services]() mutable {
      run_body(*command, *app_ptr, request, std::move(resolver), services);
    });
  } catch (const std::exception& e) {
    resolver.reject("Command " + request.command + " could not be started: " + e.what());
  }
  // True even when the start failed, because the call has then been rejected already; false would
  // make the installed handler reject it a second time as not found.
  return true;
}

fw::AppCommandHandler make_app_command_handler(AppCommandServices services) {
  // The closure owns services, so the mail launcher lives at least as long as the installed
  // handler.
  return [services = std::move(services)](AppHandle& app, const InvokeRequest& request, Resolver resolver) {
    if (!invoke_app_command(app, request, resolver, services))
      resolver.reject(fw::command_not_found_text(request.command));
  };
}

std::vector<std::string> app_command_names() {
  std::vector<std::string> names;
  for (const auto& command : kCommands) names.push_back(command.name);
  return names;
}

}  // namespace velmora
