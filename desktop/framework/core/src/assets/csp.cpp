/*
 * Builds the Content-Security-Policy for a served page. complete_csp parses the configured policy,
 * replaces nonce placeholders in the HTML with random values, adds those nonces and the given
 * script hashes as sources, and joins the result into a header value. inline_script_hashes
 * computes such hashes from a page's inline scripts.
 */
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "velmora/framework/assets.h"

namespace velmora::fw {

namespace {
using Directive = CspDirective;

std::vector<Directive> parse_policy(std::string_view policy) {
  std::vector<Directive> out;
  std::size_t start = 0;
  // "<=" lets a pass run on the empty part after a final ";"; it yields no name and is dropped, as
  // is the gap in ";;".
  while (start <= policy.size()) {
    std::size_t end = policy.find(';', start);
    if (end == std::string_view::npos) end = policy.size();
    std::string_view part = policy.substr(start, end - start);
    Directive d;
    std::size_t i = 0;
    while (i < part.size()) {
      while (i < part.size() && part[i] == ' ') ++i;
      std::size_t j = i;
      while (j < part.size() && part[j] != ' ') ++j;
      if (j > i) {
        if (d.name.empty()) d.name = std::string(part.substr(i, j - i));
        else d.sources.emplace_back(part.substr(i, j - i));
      }
      i = j;
    }
    if (!d.name.empty()) out.push_back(std::move(d));
    start = end + 1;
  }
  return out;
}

// The reference points into the list, and a later call that adds a directive may move the
// elements, so it must not be kept across calls.
Directive& directive(std::vector<Directive>& list, const std::string& name) {
  for (auto& d : list) {
    if (d.name == name) return d;
  }
  list.push_back({name, {}});
  return list.back();
}

void add_source(Directive& d, const std::string& source) {
  for (const auto& s : d.sources) {
    if (s == source) return;
  }
  d.sources.push_back(source);
}

std::string fresh_nonce() {
  unsigned long long n = 0;
  // A failure has to throw: carrying on would put a predictable nonce in the page.
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&n), sizeof n) != 1) {
    throw std::runtime_error("no randomness for a content-security nonce");
  }
  return std::to_string(n);
}
}  // namespace

std::string csp_sha256_source(std::string_view content) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(content.data()), content.size(), digest);
  // 32 digest bytes encode to 44 characters plus a closing zero byte, which fits.
  unsigned char b64[64];
  int len = EVP_EncodeBlock(b64, digest, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<char*>(b64), static_cast<std::size_t>(len)) + "'";
}

std::vector<std::string> inline_script_hashes(const std::string& html) {
  std::vector<std::string> out;
  // [\s\S] also matches line breaks, and the lazy repeat ends a body at the first closing tag.
  static const std::regex script(R"(<script\b([^>]*)>([\s\S]*?)</script\s*>)", std::regex::icase);
  // Requiring a space or the start before the name keeps "data-src=" from counting as src.
  static const std::regex src(R"((^|\s)src\s*=)", std::regex::icase);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), script); it != std::sregex_iterator(); ++it) {
    std::string attrs = (*it)[1].str();
    std::string body = (*it)[2].str();
    if (std::regex_search(attrs, src) || body.empty()) continue;
    // The body is hashed exactly as written, whitespace included, because a browser hashes the
    // same text.
    out.push_back(csp_sha256_source(body));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

CompletedPage complete_csp(std::string_view policy, std::string html, const std::vector<std::string>& hashes) {
  std::vector<Directive> directives = parse_policy(policy);
  const std::pair<std::string_view, const char*> placeholders[] = {
      {kStyleNoncePlaceholder, "style-src"},
      {kScriptNoncePlaceholder, "script-src"},
  };
  for (const auto& [placeholder, name] : placeholders) {
    std::size_t pos = 0;
    while ((pos = html.find(placeholder, pos)) != std::string::npos) {
      std::string nonce = fresh_nonce();
      html.replace(pos, placeholder.size(), nonce);
      // Steps past the inserted nonce, so the search goes on behind it; each placeholder gets a
      // nonce of its own.
      pos += nonce.size();
      add_source(directive(directives, name), "'nonce-" + nonce + "'");
    }
  }
  // Taken after the loop, because the directive calls there may reallocate the list.
  Directive& scripts = directive(directives, "script-src");
  for (const auto& h : hashes) add_source(scripts, h);
  return {std::move(html), join_csp_directives(directives)};
}

std::string join_csp_directives(const std::vector<CspDirective>& directives) {
  std::string out;
  for (const auto& d : directives) {
    if (!out.empty()) out += "; ";
    out += d.name;
    for (const auto& s : d.sources) out += " " + s;
  }
  return out;
}

}  // namespace velmora::fw
