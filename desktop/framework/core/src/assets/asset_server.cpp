/*
 * Finds the asset for a request path and wraps it as a response. lookup decodes the path and tries
 * a list of keys; serve adds the MIME type and, for HTML, fills in nonces and attaches the
 * completed policy as a header.
 */
#include <cctype>

#include "velmora/framework/assets.h"

namespace velmora::fw {

namespace {
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes once, and leaves a malformed or cut-off escape as it is: "a%20b" becomes "a b", "%2541"
// becomes "%41", "%zz" stays.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int hi = hex_value(text[i + 1]);
      int lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

bool is_html(std::string_view mime) { return mime == "text/html"; }
}  // namespace

std::optional<std::pair<std::string, std::string>> AssetServer::lookup(std::string_view request_path) const {
  std::string path = percent_decode(request_path);
  if (!path.empty() && path.back() == '/') path.pop_back();
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  // The exact name wins, then the page forms, then the root page. "/docs/" tries "/docs",
  // "/docs.html", "/docs/index.html" and "/index.html", so a 404 needs the root page to be absent
  // as well.
  const std::string candidates[] = {"/" + path, "/" + path + ".html", "/" + path + "/index.html", "/index.html"};
  for (const auto& key : candidates) {
    // An entry that cannot be decoded counts as absent.
    if (auto body = provider_->get(key)) return std::make_pair(key, std::move(*body));
  }
  return std::nullopt;
}

std::optional<std::string> AssetServer::resolve_key(std::string_view request_path) const {
  auto found = lookup(request_path);
  if (!found) return std::nullopt;
  return found->first;
}

ServedAsset AssetServer::serve(std::string_view request_path) const {
  ServedAsset out;
  auto found = lookup(request_path);
  if (!found) {
    out.status = 404;
    out.mime = "text/plain";
    out.body = "Not found";
    return out;
  }
  auto& [key, body] = *found;
  out.mime = mime_type_for(key, body);
  if (is_html(out.mime)) {
    // The hashes are looked up by the key that was found, not by the request path, since several
    // paths can lead to one page.
    CompletedPage page = complete_csp(policy_, std::move(body), provider_->csp_hashes(key));
    out.body = std::move(page.html);
    out.headers.emplace_back("Content-Security-Policy", std::move(page.policy));
  } else {
    out.body = std::move(body);
  }
  return out;
}

}  // namespace velmora::fw
