// Serves the embedded pages under velmora-ui://localhost/, and the one-time
// body addresses of the HTTP facility below it. The asset server and the
// facility in the core decide everything; this only converts their answers.
#include <libsoup/soup.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "body_stream.h"
#include "gtk_internal.h"
#include "velmora/framework/http_client.h"

namespace velmora::gtk {

namespace {
struct SchemeContext {
  std::shared_ptr<const fw::AssetServer> assets;
  GtkAppHandle* app;
};

void finish(WebKitURISchemeRequest* request, GInputStream* stream, gint64 length, int status, const char* mime,
            const fw::HeaderList& extra) {
  auto response = adopt_gobject(webkit_uri_scheme_response_new(stream, length));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), mime);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", mime);
  for (const auto& [name, value] : extra) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void finish_empty(WebKitURISchemeRequest* request, int status) {
  auto empty = adopt_gobject(g_memory_input_stream_new());
  finish(request, empty.get(), 0, status, "text/plain", {{"Cache-Control", "no-store"}});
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
  auto stream = adopt_gobject(new_body_stream(std::move(source)));
  finish(request, stream.get(), -1, 200, "application/octet-stream", {{"Cache-Control", "no-store"}});
}

// A request body read straight into the text the transfer sends: no memory
// stream to grow and no copy out of it afterwards.
struct UploadRead {
  GObjectRef<WebKitURISchemeRequest> request;
  GObjectRef<GInputStream> body;
  std::shared_ptr<fw::RequestBodySink> sink;
  std::string bytes;
  std::size_t filled = 0;
};

constexpr gsize kUploadReadBytes = 1 << 20;
constexpr goffset kUploadSizeHintCap = goffset{256} << 20;

void upload_read(GObject* source, GAsyncResult* result, gpointer data);

void read_more(std::unique_ptr<UploadRead> read) {
  // Reads go into the room left, which doubles once it runs out.
  if (read->bytes.size() == read->filled)
    read->bytes.resize(std::max(read->bytes.size() * 2, std::size_t{kUploadReadBytes}));
  UploadRead* raw = read.release();
  g_input_stream_read_async(raw->body.get(), raw->bytes.data() + raw->filled, raw->bytes.size() - raw->filled,
                            G_PRIORITY_DEFAULT, nullptr, upload_read, raw);
}

void upload_read(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<UploadRead> read(static_cast<UploadRead*>(data));
  gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
  if (n < 0) {
    read->sink->fail("The request body could not be read");
    return finish_empty(read->request.get(), 500);
  }
  if (n > 0) {
    read->filled += static_cast<std::size_t>(n);
    return read_more(std::move(read));
  }
  g_input_stream_close(read->body.get(), nullptr, nullptr);
  read->bytes.resize(read->filled);
  read->sink->deliver(std::move(read->bytes));
  finish_empty(read->request.get(), 204);
}

void serve_upload(WebKitURISchemeRequest* request, std::shared_ptr<fw::RequestBodySink> sink) {
  auto body = adopt_gobject(webkit_uri_scheme_request_get_http_body(request));
  if (!body) {
    sink->deliver(std::string());
    return finish_empty(request, 204);
  }
  auto read =
      std::unique_ptr<UploadRead>(new UploadRead{share_gobject(request), std::move(body), std::move(sink), {}, 0});
  // Room for the whole body at once when the page said how long it is (a
  // page cannot make it reserve more than the cap; more is read all the same).
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  goffset length = headers ? soup_message_headers_get_content_length(headers) : 0;
  if (length > 0) read->bytes.resize(static_cast<std::size_t>(std::min<goffset>(length, kUploadSizeHintCap)) + 1);
  read_more(std::move(read));
}

fw::FileWriteAddressServer* file_write_server(GtkAppHandle& app) {
  return dynamic_cast<fw::FileWriteAddressServer*>(app.application().find_plugin("dialog"));
}

// Each read of a request body costs a trip through the loop's worker threads
// (hundreds of milliseconds on a busy machine), so a file is read in large
// pieces: the whole body when the page said how long it is, up to this much.
constexpr gsize kFileWriteReadBytes = 16 << 20;
constexpr gsize kFileWriteReadMinBytes = 64 << 10;

// The header of a file piece's answer that names the next piece's address.
constexpr const char* kNextAddressHeader = "X-Velmora-Next";

// A request body written to a file piece by piece as it arrives: only one
// piece is held at a time, whatever the size.
struct FileWriteRead {
  GObjectRef<WebKitURISchemeRequest> request;
  GObjectRef<GInputStream> body;
  std::shared_ptr<fw::RequestBodyWriter> writer;
  std::string buffer;
};

// Bytes over a text, which they keep until the stream reading them is done.
GBytesRef bytes_of(std::string text) {
  auto* body = new std::string(std::move(text));
  return GBytesRef(g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body));
}

void finish_text(WebKitURISchemeRequest* request, int status, const std::string& text) {
  auto stream = adopt_gobject(g_memory_input_stream_new_from_bytes(bytes_of(text).get()));
  finish(request, stream.get(), static_cast<gint64>(text.size()), status, "text/plain",
         {{"Cache-Control", "no-store"}});
}

// Answers the end of a file's body: kept (204), more awaited at the next
// address (204 naming it), or failed (500 with the failure's text).
void finish_file_write(WebKitURISchemeRequest* request, fw::RequestBodyWriter& writer) {
  fw::FileWriteEnd end = writer.finish();
  if (end.error) return finish_text(request, 500, *end.error);
  if (end.next_address.empty()) return finish_empty(request, 204);
  auto empty = adopt_gobject(g_memory_input_stream_new());
  finish(request, empty.get(), 0, 204, "text/plain",
         {{"Cache-Control", "no-store"}, {kNextAddressHeader, end.next_address}});
}

void file_write_read(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<FileWriteRead> read(static_cast<FileWriteRead*>(data));
  gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
  if (n < 0) {
    read->writer->fail();
    return finish_text(read->request.get(), 500, "The file could not be written: its content did not arrive");
  }
  if (n == 0) {
    g_input_stream_close(read->body.get(), nullptr, nullptr);
    return finish_file_write(read->request.get(), *read->writer);
  }
  if (auto failed = read->writer->write(std::string_view(read->buffer.data(), static_cast<std::size_t>(n))))
    return finish_text(read->request.get(), 500, *failed);
  FileWriteRead* raw = read.release();
  g_input_stream_read_async(raw->body.get(), raw->buffer.data(), raw->buffer.size(), G_PRIORITY_DEFAULT, nullptr,
                            file_write_read, raw);
}

void serve_file_write(WebKitURISchemeRequest* request, std::shared_ptr<fw::RequestBodyWriter> writer) {
  auto body = adopt_gobject(webkit_uri_scheme_request_get_http_body(request));
  if (!body) return finish_file_write(request, *writer);  // an empty piece
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  goffset length = headers ? soup_message_headers_get_content_length(headers) : 0;
  // One byte over the announced length, so that its end is seen in the same read.
  gsize room = length > 0
                   ? std::clamp<gsize>(static_cast<gsize>(length) + 1, kFileWriteReadMinBytes, kFileWriteReadBytes)
                   : kFileWriteReadBytes;
  auto* read = new FileWriteRead{share_gobject(request), std::move(body), std::move(writer), std::string(room, '\0')};
  g_input_stream_read_async(read->body.get(), read->buffer.data(), read->buffer.size(), G_PRIORITY_DEFAULT, nullptr,
                            file_write_read, read);
}

// Serves what a claim was granted, if anything; false when it was refused.
template <typename Granted, typename Serve>
bool serve_granted(WebKitURISchemeRequest* request, std::shared_ptr<Granted> granted, Serve serve) {
  if (!granted) return false;
  serve(request, std::move(granted));
  return true;
}

// Answers a body address; 404 and nothing else for any claim that does not fit.
// Each facility knows only its own ids: a claim finds its address in one of them at most.
void serve_body_address(GtkAppHandle& app, WebKitURISchemeRequest* request, std::string id) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  std::string verb = method ? method : "GET";
  fw::BodyAddressServer* server = body_server(app);
  fw::FileWriteAddressServer* files = file_write_server(app);
  bool served = false;
  if (verb == "GET") {
    fw::BodyClaim claim = claim_of(app, request, std::move(id), fw::BodyDirection::Download);
    served = server && serve_granted(request, server->claim_download(claim), serve_download);
  } else if (verb == "POST") {
    fw::BodyClaim claim = claim_of(app, request, std::move(id), fw::BodyDirection::Upload);
    served = (server && serve_granted(request, server->claim_upload(claim), serve_upload)) ||
             (files && serve_granted(request, files->claim_file_write(claim), serve_file_write));
  }
  if (!served) finish_empty(request, 404);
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

#ifdef VELMORA_TEST_BUILD
  // Test builds can be asked to write down every interface file they serve, so
  // tests see how often the engine asks for each.
  if (const char* record = g_getenv("VELMORA_TEST_SERVED_ASSETS"); record && *record) {
    if (std::FILE* file = std::fopen(record, "a")) {
      std::fprintf(file, "%s\n", path.c_str());
      std::fclose(file);
    }
  }
#endif
  fw::ServedAsset asset = context.assets->serve(path);
  const auto length = static_cast<gint64>(asset.body.size());
  auto stream = adopt_gobject(g_memory_input_stream_new_from_bytes(bytes_of(std::move(asset.body)).get()));
  finish(request, stream.get(), length, asset.status, asset.mime.c_str(), asset.headers);
}
}  // namespace

void register_asset_scheme(WebKitWebContext* context, std::shared_ptr<const fw::AssetServer> server,
                           GtkAppHandle& app) {
  auto* holder = new SchemeContext{std::move(server), &app};
  webkit_web_context_register_uri_scheme(context, kAssetScheme, serve_request, holder,
                                         [](gpointer p) { delete static_cast<SchemeContext*>(p); });
}

}  // namespace velmora::gtk
