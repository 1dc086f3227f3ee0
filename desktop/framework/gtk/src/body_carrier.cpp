// The shell's side of the web-process extension that hands HTTP facility
// bodies over whole as sealed memory files (web_extension/). The extension
// only carries bytes: each message names a one-time body address, and the
// facility decides the claim exactly as for a request to that address.
// Without the extension (not installed next to the executable) pages go on
// reading and sending bodies through the addresses themselves.
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "gtk_internal.h"
#include "velmora/framework/sealed_body.h"

namespace velmora::gtk {

namespace {

constexpr const char* kExtensionFolder = "web-extensions";
constexpr const char* kExtensionFile = "libvelmora_body_carrier.so";

std::string executable_folder() {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

void reply(WebKitUserMessage* message, const char* outcome, GVariant* parameters = nullptr,
           GUnixFDList* fds = nullptr) {
  webkit_user_message_send_reply(message, webkit_user_message_new_with_fd_list(outcome, parameters, fds));
}

void reply_failed(WebKitUserMessage* message, const std::string& why) {
  reply(message, "failed", g_variant_new_string(why.c_str()));
}

fw::BodyAddressServer* carrier_body_server(GtkAppHandle& app) {
  return dynamic_cast<fw::BodyAddressServer*>(app.application().find_plugin("http"));
}

// The claim a message makes, or nothing when it names no well-formed address.
std::optional<fw::BodyClaim> claim_of(NativeWindow& w, WebKitUserMessage* message, fw::BodyDirection direction) {
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ss)"))) return std::nullopt;
  const char* id = nullptr;
  const char* key = nullptr;
  g_variant_get(parameters, "(&s&s)", &id, &key);
  if (!fw::body_address_id(std::string(fw::kBodyAddressPath) + id)) return std::nullopt;
  return fw::carried_body_claim(id, direction, fw::BodyAddressOwner{w.label, w.document}, key);
}

void hand_over_download(GtkAppHandle& app, WebKitUserMessage* message, std::shared_ptr<fw::RawBodySource> source) {
  auto held = std::make_shared<GObjectRef<WebKitUserMessage>>(share_gobject(message));
  fw::collect_sealed_body(std::move(source), [&app, held](fw::Result<fw::OwnedFd> file) {
    auto shared = std::make_shared<fw::Result<fw::OwnedFd>>(std::move(file));
    bool posted = app.post_to_main([held, shared] {
      if (!*shared) return reply_failed(held->get(), shared->error());
      int fd = shared->value().release();
      auto fds = adopt_gobject(g_unix_fd_list_new_from_array(&fd, 1));  // takes the descriptor
      reply(held->get(), "ok", nullptr, fds.get());
    });
    (void)posted;  // the program ends: nobody waits for the answer
  });
}

void take_upload(WebKitUserMessage* message, const std::shared_ptr<fw::RequestBodySink>& sink) {
  GUnixFDList* fds = webkit_user_message_get_fd_list(message);
  int fd = fds && g_unix_fd_list_get_length(fds) == 1 ? g_unix_fd_list_get(fds, 0, nullptr) : -1;
  if (fd < 0) {
    sink->fail("The request body could not be read");
    return reply_failed(message, "The request body could not be read");
  }
  fw::OwnedFd file(fd);
  // Mapped, not copied: the transfer reads the page's bytes where they are.
  auto body = fw::map_sealed_body(file.get());
  if (!body) {
    sink->fail(body.error());
    return reply_failed(message, body.error());
  }
  sink->deliver_shared(std::move(*body));
  reply(message, "ok");
}

gboolean on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer data) {
  auto* w = static_cast<NativeWindow*>(data);
  const std::string name = webkit_user_message_get_name(message);
  const bool download = name == "velmora-body-take";
  if (!download && name != "velmora-body-send") return FALSE;
  GtkAppHandle& app = *w->owner;
  fw::BodyAddressServer* server = carrier_body_server(app);
  auto claim = claim_of(*w, message, download ? fw::BodyDirection::Download : fw::BodyDirection::Upload);
  if (!server || !claim) {
    reply(message, "refused");
    return TRUE;
  }
  if (download) {
    if (auto source = server->claim_download(*claim)) hand_over_download(app, message, std::move(source));
    else reply(message, "refused");
  } else {
    if (auto sink = server->claim_upload(*claim)) take_upload(message, sink);
    else reply(message, "refused");
  }
  return TRUE;
}

}  // namespace

void enable_body_carrier(WebKitWebContext* context) {
  std::string folder = executable_folder();
  if (folder.empty()) return;
  auto extensions = std::filesystem::path(folder) / kExtensionFolder;
  std::error_code error;
  if (!std::filesystem::is_regular_file(extensions / kExtensionFile, error)) {
    std::cerr << "VELMORA: no web-process extension in " << extensions.string()
              << "; HTTP bodies go through their addresses" << std::endl;
    return;
  }
  auto* path = new std::string(extensions.string());
  g_signal_connect_data(
      context, "initialize-web-extensions", G_CALLBACK(+[](WebKitWebContext* c, gpointer data) {
        webkit_web_context_set_web_extensions_directory(c, static_cast<std::string*>(data)->c_str());
        webkit_web_context_set_web_extensions_initialization_user_data(c, g_variant_new_string(kAssetOrigin));
      }),
      path, [](gpointer data, GClosure*) { delete static_cast<std::string*>(data); }, static_cast<GConnectFlags>(0));
}

void attach_body_carrier(NativeWindow& window) {
  g_signal_connect(window.webview, "user-message-received", G_CALLBACK(on_user_message), &window);
}

}  // namespace velmora::gtk
