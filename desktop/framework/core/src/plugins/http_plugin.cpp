// The page's HTTP facility: requests performed natively with libcurl, only to
// the service's API paths (see http_scope.h), with a registry of requests in
// flight so the page can read the answer in pieces and cancel at any time.
#include <algorithm>
#include <cctype>

#include "http/addressed_bodies.h"
#include "velmora/framework/body_addresses.h"
#include "velmora/framework/byte_base64.h"
#include "velmora/framework/command_args.h"
#include "velmora/framework/fetch_registry.h"
#include "velmora/framework/http_client.h"
#include "velmora/framework/http_scope.h"
#include "velmora/framework/http_transfer_engine.h"
#include "velmora/framework/standard_plugins.h"

namespace velmora::fw {

namespace {

// Accepts the characters HTTP allows in a token, so spaces, colons and control characters fail, as
// does an empty text. fetch applies it to header names too.
bool is_method_token(const std::string& method) {
  return !method.empty() && std::all_of(method.begin(), method.end(), [](unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

// "post" becomes "POST", while "purge" stays as written. The later comparisons with GET, HEAD,
// POST and others rely on this having run.
std::string normalise_method(std::string method) {
  std::string upper = method;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  // Like fetch, only the standard methods are upper-cased.
  for (const char* m : {"DELETE", "GET", "HEAD", "OPTIONS", "POST", "PUT", "PATCH"})
    if (upper == m) return upper;
  return method;
}

// fetch checks a request, registers it and answers with its id; the page then uses that id to wait
// for the head, read the body or cancel. Requests in flight live in registry_ and one-time body
// addresses in addresses_, and both are tied to the calling window and document.
class HttpPlugin : public Plugin, public BodyAddressServer {
 public:
  explicit HttpPlugin(HttpPluginOptions options) : options_(std::move(options)) {
    // An unusable base URL does not stop construction. Its error is kept, and fetch answers with
    // it, so exactly one of base_rule_ and a failure text is set from here on.
    auto rule = scope_rule_from_base_url(options_.api_base_url);
    if (rule) base_rule_ = *rule;
    else base_error_ = options_.api_base_url.empty() ? "The HTTP facility has no service base URL" : rule.error();
  }

  std::string name() const override { return "http"; }

  // libcurl is loaded on the engine's thread once the first page arrives: its
  // first request is still far off, and the window is drawn. Loaded at the
  // event loop's first turn, it delayed the window's first drawing.
  void on_first_page(AppHandle&) override { engine_->preload(); }

  void handle(AppHandle& app, const std::string& command, const InvokeRequest& request, const Json& scope_allow,
              Resolver resolver) override {
    const std::string key = "http." + command;
    if (command == "fetch") return fetch(app, request, scope_allow, std::move(resolver));
    // Unknown commands are turned away before the id is read, so they answer "not found" and not a
    // complaint about a missing argument.
    if (command != "fetch_send" && command != "fetch_read_body" && command != "fetch_cancel" &&
        command != "fetch_cancel_body" && command != "fetch_body_read")
      return resolver.reject("Command " + key + " not found");

    auto rid = resource_id_arg(request);
    if (!rid) return resolver.reject(rid.error());

    // Another page's request answers as an unknown one, and is left alone.
    if (command == "fetch_cancel" || command == "fetch_cancel_body") {
      // Cancelling a request that already ended is not an error.
      if (auto entry = registry_->take(*rid, owner_of(request))) entry->cancel();
      return resolver.resolve(nullptr);
    }
    // Unlike the take used for cancelling, this lookup leaves the request registered for the
    // commands that follow.
    auto entry = registry_->find(*rid, owner_of(request));
    if (!entry) return resolver.reject("Unknown request id " + std::to_string(*rid));
    if (command == "fetch_body_read") {
      auto read = resource_id_arg(request, "read");
      if (!read) return resolver.reject(read.error());
      entry->report_read(*read);
      return resolver.resolve(nullptr);
    }
    if (command == "fetch_send") {
      auto raw = flag_arg(request, "rawBody");
      if (!raw) return resolver.reject(raw.error());
      if (*raw) resolver = offering_body_address(std::move(resolver), entry, owner_of(request));
      return entry->await_head(std::move(resolver));
    }
    // Held weakly so that a pending read does not keep the registry alive, which could otherwise
    // form a cycle through the request and this callback.
    std::weak_ptr<FetchRegistry> registry = registry_;
    entry->read_body(std::move(resolver), [registry, id = *rid] {
      if (auto r = registry.lock()) r->remove(id);
    });
  }

  void on_exit(AppHandle&) override {
    // Abort whatever still runs so no worker outlives the loop by long.
    addresses_->clear();
    // The registry is emptied first and the requests are cancelled from the returned list, so
    // their ids are already gone when cancel runs.
    for (auto& entry : registry_->take_all()) entry->cancel();
  }

  // The cast gives null when the claim yields nothing or an object of another kind, such as an
  // upload.
  std::shared_ptr<RawBodySource> claim_download(const BodyClaim& claim) override {
    return std::dynamic_pointer_cast<AddressedDownload>(addresses_->claim(claim));
  }

  std::shared_ptr<RequestBodySink> claim_upload(const BodyClaim& claim) override {
    return std::dynamic_pointer_cast<AddressedUpload>(addresses_->claim(claim));
  }

 private:
  // The document is part of the owner, so two documents shown in the same window do not share
  // requests.
  static BodyAddressOwner owner_of(const InvokeRequest& request) {
    return BodyAddressOwner{request.window_label, request.document};
  }

  // The head answer gains the address of the body when the body is better read raw.
  Resolver offering_body_address(Resolver inner, const std::shared_ptr<FetchRequest>& entry,
                                 const BodyAddressOwner& owner) {
    // Wraps the page's resolver: await_head answers the wrapper, which may add an address to the
    // head before passing it on. Failures go through unchanged.
    std::weak_ptr<FetchRegistry> registry = registry_;
    return Resolver([inner, entry, owner, registry, addresses = addresses_](bool ok, Json value) mutable {
      // Resolver::reject packs its message as a JSON string. It is unpacked here because dump
      // would put quotes around it.
      if (!ok) return inner.reject(value.is_string() ? value.get<std::string>() : value.dump());
      if (wants_body_address(value)) {
        auto download = std::make_shared<AddressedDownload>(entry, registry);
        value["bodyAddress"] = kBodyAddressPath + addresses->issue(BodyDirection::Download, owner, download);
      }
      inner.resolve(std::move(value));
    });
  }

  // Everything is validated before the registry is touched, so a refused call leaves no entry
  // behind and starts no transfer.
  void fetch(AppHandle& app, const InvokeRequest& request, const Json& scope_allow, Resolver resolver) {
    auto url = string_arg(request, "url");
    if (!url) return resolver.reject(url.error());
    auto method = optional_string_arg(request, "method");
    if (!method) return resolver.reject(method.error());

    HttpRequest http;
    http.method = normalise_method(method->value_or("GET"));
    if (!is_method_token(http.method))
      return resolver.reject(invalid_args_text(request.command, "method", "not a valid method"));
    if (http.method == "CONNECT" || http.method == "TRACE" || http.method == "TRACK")
      return resolver.reject("The method " + http.method + " is not allowed");

    if (const Json* headers = optional_arg(request, "headers")) {
      const std::string shape = "expected a list of [name, value]";
      if (!headers->is_array()) return resolver.reject(invalid_args_text(request.command, "headers", shape));
      for (const auto& pair : *headers) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
          return resolver.reject(invalid_args_text(request.command, "headers", shape));
        std::string name = pair[0].get<std::string>(), value = pair[1].get<std::string>();
        if (!is_method_token(name)) return resolver.reject("Invalid header name: " + name);
        // The explicit length 3 keeps the NUL in the set; built from the bare literal, the view
        // would end before it. A carriage return or line feed in a value would begin a new header
        // line.
        if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
          return resolver.reject("Invalid value of the header " + name);
        http.headers.emplace_back(std::move(name), std::move(value));
      }
    }

    auto body = optional_string_arg(request, "body");
    if (!body) return resolver.reject(body.error());
    // A large body comes through an address instead, once the request is admitted.
    auto by_address = flag_arg(request, "bodyAddress");
    if (!by_address) return resolver.reject(by_address.error());
    const bool body_by_address = *by_address;
    if (body_by_address && (*body || http.method == "GET" || http.method == "HEAD"))
      return resolver.reject(
          invalid_args_text(request.command, "bodyAddress", "only for a request with a body that is not inline"));
    // The first star opens the parse result and tests whether a body was given at all; the second
    // reaches its text.
    if (*body) {
      if (http.method == "GET" || http.method == "HEAD")
        return resolver.reject("A " + http.method + " request cannot have a body");
      auto bytes = base64_decode(**body);
      if (!bytes) return resolver.reject(invalid_args_text(request.command, "body", "expected base64 text"));
      http.body = std::move(*bytes);
    } else if (http.method == "POST" || http.method == "PUT" || http.method == "PATCH") {
      http.body = std::string();  // sent with Content-Length: 0, as fetch does
    }

    if (const Json* t = optional_arg(request, "timeoutMs")) {
      // The bounds also keep the cast below in range. Fractions are cut off: 1500.9 becomes 1500
      // ms.
      if (!t->is_number() || !(t->get<double>() > 0 && t->get<double>() <= 2147483647.0))
        return resolver.reject(
            invalid_args_text(request.command, "timeoutMs", "expected a positive number of milliseconds"));
      http.timeout = std::chrono::milliseconds(static_cast<long long>(t->get<double>()));
    }

    if (!base_rule_) return resolver.reject(base_error_ + "; refused: " + *url);
    auto checked = check_scoped_url(*url, *base_rule_, scope_allow);
    if (!checked) return resolver.reject(checked.error());
    // The request uses the address returned by the scope check, not the page's own text, so what
    // is fetched is what was checked.
    http.url = std::move(*checked);

    auto entry = registry_->create(owner_of(request));
    HttpClientOptions client;
    client.scheme = base_rule_->scheme;
    client.ca_file = options_.ca_file;
    client.connect_timeout = options_.connect_timeout;
    // The default idle limit applies only when the page set no timeout of its own.
    if (!http.timeout) client.idle_timeout = options_.default_idle_timeout;
    // Copies the entry and client options because it may run after fetch has returned. The engine
    // is a plain pointer owned by this plugin, so it must not be called once the plugin is gone.
    auto start = [engine = engine_.get(), entry, client](HttpRequest ready) {
      // Every transfer shares the engine's one thread: however many servers hang,
      // new requests and the other commands go on.
      engine->start(std::move(ready), client, entry,
                    [entry](std::optional<std::string> failure) { entry->finish(std::move(failure)); });
    };
    // Here the transfer is not started; the request and start go to the upload object. The answer
    // is an object with the id and the address, whereas the direct path below answers with the
    // bare id.
    if (body_by_address) {
      auto upload = std::make_shared<AddressedUpload>(entry, std::move(http), start);
      std::string id = addresses_->issue(BodyDirection::Upload, owner_of(request), upload);
      return resolver.resolve(Json{{"rid", entry->rid()}, {"bodyAddress", kBodyAddressPath + id}});
    }
    start(std::move(http));
    resolver.resolve(entry->rid());
  }

  HttpPluginOptions options_;
  std::optional<HttpScopeRule> base_rule_;
  std::string base_error_;
  std::shared_ptr<FetchRegistry> registry_ = std::make_shared<FetchRegistry>();
  std::shared_ptr<BodyAddressRegistry> addresses_ = std::make_shared<BodyAddressRegistry>();
  // Declared last, so it is destroyed first, while the registry and the addresses still exist.
  std::unique_ptr<HttpTransferEngine> engine_ = std::make_unique<HttpTransferEngine>();
};

}  // namespace

std::unique_ptr<Plugin> make_http_plugin(HttpPluginOptions options) {
  return std::make_unique<HttpPlugin>(std::move(options));
}

}  // namespace velmora::fw
