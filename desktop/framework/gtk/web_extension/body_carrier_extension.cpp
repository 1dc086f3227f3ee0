// The shell's extension of a page's web process: it hands the raw bytes of an
// HTTP facility body between the shell and the page as a sealed memory file,
// which a script message cannot carry and a request on the embedded origin
// moves only 8 KiB at a time.
//
// It gives the top frame of the embedded origin's documents one object,
// window.__VELMORA_BODY_CARRIER__, which the shell's bridge script takes away
// before any page script runs:
//   take(id, key, callback)        the body behind the one-time address id
//   send(id, key, bytes, callback) `bytes` (ArrayBuffer or view) as the body
//                                  sent to the one-time address id
// `callback(outcome, value)` runs once: outcome "ok" (value: the ArrayBuffer,
// or nothing for a send), "refused" (the address is not this page's, or spent),
// or "failed" (value: the reason). The shell decides every claim as it does for
// the address itself; this only carries bytes.
#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "velmora/framework/body_addresses.h"
#include "velmora/gtk/glib_holders.h"

namespace {

using velmora::gtk::adopt_gobject;
using velmora::gtk::GCharPtr;
using velmora::gtk::GErrorPtr;
using velmora::gtk::GObjectRef;
using velmora::gtk::out_ptr;
using velmora::gtk::share_gobject;

constexpr const char* kCarrierName = velmora::fw::kBodyCarrierName;
constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

std::string g_origin;  // the embedded pages' origin, from the shell

struct PendingCall {
  GObjectRef<JSCValue> callback;
};

void answer(JSCValue* callback, const char* outcome, JSCValue* value) {
  JSCContext* context = jsc_value_get_context(callback);
  auto kind = adopt_gobject(jsc_value_new_string(context, outcome));
  auto arg = value ? share_gobject(value) : adopt_gobject(jsc_value_new_undefined(context));
  // The function's value is not needed; the holder gives it back.
  adopt_gobject(jsc_value_function_call(callback, JSC_TYPE_VALUE, kind.get(), JSC_TYPE_VALUE, arg.get(), G_TYPE_NONE));
}

void fail(JSCValue* callback, const std::string& why) {
  auto text = adopt_gobject(jsc_value_new_string(jsc_value_get_context(callback), why.c_str()));
  answer(callback, "failed", text.get());
}

// The bytes of a sealed memory file, copied once into a fresh ArrayBuffer of
// the page. (A buffer over the mapped file itself is not possible: the engine
// allows array buffers only inside its own memory cage.)
GObjectRef<JSCValue> array_buffer_from(JSCContext* context, int fd, std::string& error) {
  struct stat st {};
  int seals = fcntl(fd, F_GET_SEALS);
  if (seals < 0 || (seals & kSeals) != kSeals || fstat(fd, &st) != 0 || st.st_size < 0) {
    error = "The response body was not handed over sealed";
    return nullptr;
  }
  auto size = static_cast<gsize>(st.st_size);
  auto bytes = adopt_gobject(jsc_value_new_typed_array(context, JSC_TYPED_ARRAY_UINT8, size));
  gsize length = 0;
  auto* data = static_cast<char*>(jsc_value_typed_array_get_data(bytes.get(), nullptr));
  length = jsc_value_typed_array_get_size(bytes.get());
  gsize filled = 0;
  while (filled < length) {
    ssize_t n = pread(fd, data + filled, length - filled, static_cast<off_t>(filled));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "The response body could not be read";
      return nullptr;
    }
    filled += static_cast<gsize>(n);
  }
  return adopt_gobject(jsc_value_typed_array_get_buffer(bytes.get()));
}

void on_reply(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingCall> call(static_cast<PendingCall*>(data));
  JSCValue* callback = call->callback.get();
  GErrorPtr error;
  auto reply =
      adopt_gobject(webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(source), result, out_ptr(error)));
  if (!reply) {
    fail(callback, error ? error->message : "The shell did not answer");
  } else {
    std::string outcome = webkit_user_message_get_name(reply.get());
    GUnixFDList* fds = webkit_user_message_get_fd_list(reply.get());
    if (outcome == "ok" && fds && g_unix_fd_list_get_length(fds) == 1) {
      int fd = g_unix_fd_list_get(fds, 0, nullptr);
      std::string why;
      auto buffer = fd >= 0 ? array_buffer_from(jsc_value_get_context(callback), fd, why) : nullptr;
      if (fd >= 0) close(fd);
      if (buffer) answer(callback, "ok", buffer.get());
      else fail(callback, why.empty() ? "The response body could not be read" : why);
    } else if (outcome == "ok" || outcome == "refused") {
      answer(callback, outcome.c_str(), nullptr);
    } else {
      GVariant* parameters = webkit_user_message_get_parameters(reply.get());
      const char* why = parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING)
                            ? g_variant_get_string(parameters, nullptr)
                            : "The body could not be handed over";
      fail(callback, why);
    }
  }
}

bool is_text(JSCValue* value) { return value && jsc_value_is_string(value); }

std::string text_of(JSCValue* value) {
  GCharPtr text(jsc_value_to_string(value));
  return text ? text.get() : "";
}

void send_to_shell(WebKitWebPage* page, WebKitUserMessage* message, JSCValue* callback) {
  auto* call = new PendingCall{share_gobject(callback)};
  webkit_web_page_send_message_to_view(page, message, nullptr, on_reply, call);
}

void take(JSCValue* id, JSCValue* key, JSCValue* callback, gpointer page) {
  if (!jsc_value_is_function(callback)) return;
  if (!is_text(id) || !is_text(key)) return answer(callback, "refused", nullptr);
  GVariant* parameters = g_variant_new("(ss)", text_of(id).c_str(), text_of(key).c_str());
  send_to_shell(WEBKIT_WEB_PAGE(page), webkit_user_message_new("velmora-body-take", parameters), callback);
}

// The bytes of an ArrayBuffer or view, written once into a sealed memory file.
int sealed_file_of(JSCValue* bytes, std::string& error) {
  gsize length = 0;
  const void* data = nullptr;
  if (jsc_value_is_typed_array(bytes)) {
    data = jsc_value_typed_array_get_data(bytes, nullptr);
    length = jsc_value_typed_array_get_size(bytes);  // in bytes, whatever the element type
  } else if (jsc_value_is_array_buffer(bytes)) data = jsc_value_array_buffer_get_data(bytes, &length);
  else {
    error = "The request body is not bytes";
    return -1;
  }
  int fd = memfd_create("velmora-body", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) {
    error = "No memory for the request body";
    return -1;
  }
  gsize written = 0;
  while (written < length) {
    ssize_t n = write(fd, static_cast<const char*>(data) + written, length - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<gsize>(n);
  }
  if (written != length || fcntl(fd, F_ADD_SEALS, kSeals | F_SEAL_SEAL) != 0) {
    close(fd);
    error = "The request body could not be handed over";
    return -1;
  }
  return fd;
}

void send(JSCValue* id, JSCValue* key, JSCValue* bytes, JSCValue* callback, gpointer page) {
  if (!jsc_value_is_function(callback)) return;
  if (!is_text(id) || !is_text(key)) return answer(callback, "refused", nullptr);
  std::string why;
  int fd = sealed_file_of(bytes, why);
  if (fd < 0) return fail(callback, why);
  auto fds = adopt_gobject(g_unix_fd_list_new_from_array(&fd, 1));  // takes the descriptor
  GVariant* parameters = g_variant_new("(ss)", text_of(id).c_str(), text_of(key).c_str());
  WebKitUserMessage* message = webkit_user_message_new_with_fd_list("velmora-body-send", parameters, fds.get());
  send_to_shell(WEBKIT_WEB_PAGE(page), message, callback);
}

bool on_embedded_origin(const char* uri) {
  if (!uri || g_origin.empty()) return false;
  std::string text = uri;
  return text.size() > g_origin.size() && text.compare(0, g_origin.size(), g_origin) == 0 &&
         (text[g_origin.size()] == '/' || text[g_origin.size()] == '?' || text[g_origin.size()] == '#');
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame) || !on_embedded_origin(webkit_frame_get_uri(frame))) return;
  auto context = adopt_gobject(webkit_frame_get_js_context_for_script_world(frame, world));
  auto carrier = adopt_gobject(jsc_value_new_object(context.get(), nullptr, nullptr));
  auto take_fn = adopt_gobject(jsc_value_new_function(context.get(), "take", G_CALLBACK(take), page, nullptr,
                                                      G_TYPE_NONE, 3, JSC_TYPE_VALUE, JSC_TYPE_VALUE, JSC_TYPE_VALUE));
  auto send_fn =
      adopt_gobject(jsc_value_new_function(context.get(), "send", G_CALLBACK(send), page, nullptr, G_TYPE_NONE, 4,
                                           JSC_TYPE_VALUE, JSC_TYPE_VALUE, JSC_TYPE_VALUE, JSC_TYPE_VALUE));
  jsc_value_object_set_property(carrier.get(), "take", take_fn.get());
  jsc_value_object_set_property(carrier.get(), "send", send_fn.get());
  auto global = adopt_gobject(jsc_context_get_global_object(context.get()));
  // Configurable, so that the bridge can take it away from the page.
  jsc_value_object_define_property_data(global.get(), kCarrierName, JSC_VALUE_PROPERTY_CONFIGURABLE, carrier.get());
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension*, GVariant* data) {
  if (!data || !g_variant_is_of_type(data, G_VARIANT_TYPE_STRING)) return;
  g_origin = g_variant_get_string(data, nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                   nullptr);
}
