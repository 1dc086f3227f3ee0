// Serves the embedded pages under velmora-ui://localhost/. The asset server in
// the core decides everything; this only converts its answer.
#include <libsoup/soup.h>

#include "gtk_internal.h"

namespace velmora::gtk {

namespace {
void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& server = *static_cast<std::shared_ptr<const fw::AssetServer>*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  fw::ServedAsset asset = server->serve(path ? path : "/");

  auto* body = new std::string(std::move(asset.body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(asset.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, asset.mime.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", asset.mime.c_str());
  for (const auto& [name, value] : asset.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}
}  // namespace

void register_asset_scheme(WebKitWebContext* context, std::shared_ptr<const fw::AssetServer> server) {
  auto* holder = new std::shared_ptr<const fw::AssetServer>(std::move(server));
  webkit_web_context_register_uri_scheme(context, kAssetScheme, serve_request, holder, [](gpointer p) {
    delete static_cast<std::shared_ptr<const fw::AssetServer>*>(p);
  });
}

}  // namespace velmora::gtk
