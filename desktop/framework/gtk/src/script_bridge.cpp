// The page bridge on WebKit: the reply-style script message handler that feeds
// the command router, and events delivered into the page as arguments of a
// function call (never spliced into script source).
#include <jsc/jsc.h>

#include <iostream>

#include "gtk_internal.h"

namespace velmora::gtk {

namespace {
std::string message_text(JSCValue* value) {
  GCharPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value) : jsc_value_to_json(value, 0));
  return text ? text.get() : "";
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* window = static_cast<NativeWindow*>(data);
  GtkAppHandle& app = *window->owner;
  const char* uri = webkit_web_view_get_uri(window->webview);
  fw::CallerInfo caller{window->label, window->label, uri ? uri : "", window->document};

  // The reply's reference is given back by hand with the answer, on the main
  // loop: a holder shared with the resolver could drop it on whichever thread
  // settles the call, and the engine's reply is the main thread's alone.
  webkit_script_message_reply_ref(reply);
  // Shared by the answer below, which may outlive this call.
  auto js = std::make_shared<GObjectRef<JSCContext>>(share_gobject(jsc_value_get_context(value)));
  // The answer may come from any thread; it is handed to the page on the main loop.
  fw::Resolver resolver([&app, reply, js](bool ok, fw::Json value_or_error) {
    fw::Json answer = ok ? fw::Json{{"ok", true}, {"value", std::move(value_or_error)}}
                         : fw::Json{{"ok", false}, {"error", std::move(value_or_error)}};
    std::string text = answer.dump(-1, ' ', false, fw::Json::error_handler_t::replace);
    bool posted = app.post_to_main([reply, js, text] {
      auto result = adopt_gobject(jsc_value_new_from_json(js->get(), text.c_str()));
      webkit_script_message_reply_return_value(reply, result.get());
      webkit_script_message_reply_unref(reply);
    });
    if (!posted) webkit_script_message_reply_unref(reply);
  });
  try {
    app.router().on_message(app, message_text(value), caller, resolver);
  } catch (const std::exception& e) {
    resolver.reject(std::string("internal error: ") + e.what());
  }
  return TRUE;
}

void on_emit_done(GObject* source, GAsyncResult* result, gpointer) {
  // The function's value is not needed; the holder gives it back. A page
  // without the bridge (yet) simply misses the event: its error is not asked for.
  adopt_gobject(webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, nullptr));
}
}  // namespace

void attach_script_bridge(NativeWindow& window, WebKitUserContentManager* manager) {
  std::string signal = std::string("script-message-with-reply-received::") + fw::kBridgeHandlerName;
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), &window);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, fw::kBridgeHandlerName, nullptr);
}

void emit_to_webview(WebKitWebView* view, const std::string& event, const std::string& payload_json) {
  GVariantBuilder args;
  g_variant_builder_init(&args, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&args, "{sv}", "eventName", g_variant_new_string(event.c_str()));
  g_variant_builder_add(&args, "{sv}", "payloadJson", g_variant_new_string(payload_json.c_str()));
  static constexpr const char* kBody =
      "const ipc = window.__VELMORA_IPC__;"
      "if (ipc && typeof ipc.__emit === 'function') ipc.__emit(eventName, payloadJson);";
  webkit_web_view_call_async_javascript_function(view, kBody, -1, g_variant_builder_end(&args), nullptr, nullptr,
                                                 nullptr, on_emit_done, nullptr);
}

}  // namespace velmora::gtk
