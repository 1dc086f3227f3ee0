// Serves the embedded pages under velmora-ui://localhost/, and the one-time
// body addresses of the HTTP facility below it. The asset server and the
// facility in the core decide everything; this only converts their answers.
#include <libsoup/soup.h>
#include <openssl/crypto.h>

#include <cstring>

#include "body_stream.h"
#include "velmora/framework/http_client.h"
#include "gtk_internal.h"

namespace velmora::gtk {

namespace {
struct SchemeContext {
  std::shared_ptr<const fw::AssetServer> assets;
  GtkAppHandle* app;
};

void finish(WebKitURISchemeRequest* request, GInputStream* stream, gint64 length, int status, const char* mime,
            const fw::HeaderList& extra) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, mime);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", mime);
  for (const auto& [name, value] : extra) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void finish_empty(WebKitURISchemeRequest* request, int status) {
  GInputStream* empty = g_memory_input_stream_new();
  finish(request, empty, 0, status, "text/plain", {{"Cache-Control", "no-store"}});
  g_object_unref(empty);
}

// The claim of one request for a body address, as far as this side can tell.
fw::BodyClaim claim_of(GtkAppHandle& app, WebKitURISchemeRequest* request, std::string id, fw::BodyDirection d) {
  fw::BodyClaim claim;
  claim.id = std::move(id);
  claim.direction = d;
  if (NativeWindow* w = app.window_of(webkit_uri_scheme_request_get_web_view(request))) {
    claim.requester = fw::BodyAddressOwner{w->label, w->document};
  }
  // Only the top frame's bridge holds the key; a frame without it cannot claim.
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* key = headers ? soup_message_headers_get_one(headers, fw::kBodyClaimHeader) : nullptr;
  const std::string& expected = fw::bridge_key();
  claim.top_frame = key && std::strlen(key) == expected.size() &&
                    CRYPTO_memcmp(key, expected.data(), expected.size()) == 0 && !claim.requester.window_label.empty();
  return claim;
}

fw::BodyAddressServer* body_server(GtkAppHandle& app) {
  return dynamic_cast<fw::BodyAddressServer*>(app.application().find_plugin("http"));
}

void serve_download(WebKitURISchemeRequest* request, std::shared_ptr<fw::RawBodySource> source) {
  GInputStream* stream = new_body_stream(std::move(source));
  finish(request, stream, -1, 200, "application/octet-stream", {{"Cache-Control", "no-store"}});
  g_object_unref(stream);
}

struct UploadRead {
  WebKitURISchemeRequest* request;
  std::shared_ptr<fw::RequestBodySink> sink;
};

void upload_read(GObject* source, GAsyncResult* result, gpointer data) {
  auto* read = static_cast<UploadRead*>(data);
  GError* error = nullptr;
  GOutputStream* out = G_OUTPUT_STREAM(source);
  if (g_output_stream_splice_finish(out, result, &error) < 0) {
    read->sink->fail("The request body could not be read");
    g_error_free(error);
    finish_empty(read->request, 500);
  } else {
    GBytes* bytes = g_memory_output_stream_steal_as_bytes(G_MEMORY_OUTPUT_STREAM(out));
    gsize size = 0;
    const char* data_ptr = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    read->sink->deliver(std::string(data_ptr ? data_ptr : "", size));
    g_bytes_unref(bytes);
    finish_empty(read->request, 204);
  }
  g_object_unref(out);
  g_object_unref(read->request);
  delete read;
}

void serve_upload(WebKitURISchemeRequest* request, std::shared_ptr<fw::RequestBodySink> sink) {
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  if (!body) {
    sink->deliver(std::string());
    return finish_empty(request, 204);
  }
  GOutputStream* out = g_memory_output_stream_new_resizable();
  auto* read = new UploadRead{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), std::move(sink)};
  g_output_stream_splice_async(out, body, static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE | G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET), G_PRIORITY_DEFAULT, nullptr,
                               upload_read, read);
  g_object_unref(body);
}

// Answers a body address; 404 and nothing else for any claim that does not fit.
void serve_body_address(GtkAppHandle& app, WebKitURISchemeRequest* request, std::string id) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  std::string verb = method ? method : "GET";
  fw::BodyAddressServer* server = body_server(app);
  if (server && verb == "GET") {
    if (auto source = server->claim_download(claim_of(app, request, std::move(id), fw::BodyDirection::Download)))
      return serve_download(request, std::move(source));
  } else if (server && verb == "POST") {
    if (auto sink = server->claim_upload(claim_of(app, request, std::move(id), fw::BodyDirection::Upload)))
      return serve_upload(request, std::move(sink));
  }
  finish_empty(request, 404);
}

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& context = *static_cast<SchemeContext*>(data);
  const char* raw_path = webkit_uri_scheme_request_get_path(request);
  std::string path = raw_path ? raw_path : "/";
  if (path.starts_with(fw::kBodyAddressPath)) {
    auto id = fw::body_address_id(path);
    if (!id) return finish_empty(request, 404);
    return serve_body_address(*context.app, request, std::move(*id));
  }

  fw::ServedAsset asset = context.assets->serve(path);
  auto* body = new std::string(std::move(asset.body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  finish(request, stream, static_cast<gint64>(g_bytes_get_size(bytes)), asset.status, asset.mime.c_str(),
         asset.headers);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}
}  // namespace

void register_asset_scheme(WebKitWebContext* context, std::shared_ptr<const fw::AssetServer> server, GtkAppHandle& app) {
  auto* holder = new SchemeContext{std::move(server), &app};
  webkit_web_context_register_uri_scheme(context, kAssetScheme, serve_request, holder,
                                         [](gpointer p) { delete static_cast<SchemeContext*>(p); });
}

}  // namespace velmora::gtk
