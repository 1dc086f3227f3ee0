/*
 * Chooses a MIME type from the file extension, and looks at the content only when the extension is
 * missing or not in the table. A listed extension therefore wins even over contradicting bytes.
 * Sniffing tests binary signatures first, then text openings, and falls back to plain text or a
 * generic binary type.
 */
#include <algorithm>
#include <array>
#include <cctype>

#include "velmora/framework/assets.h"

namespace velmora::fw {

namespace {
struct MimeRow {
  std::string_view extension;
  std::string_view mime;
};

constexpr std::array<MimeRow, 26> kByExtension{{
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"map", "application/json"},
    {"txt", "text/plain"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"avif", "image/avif"},
    {"ico", "image/vnd.microsoft.icon"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"wasm", "application/wasm"},
    {"pdf", "application/pdf"},
    {"xml", "application/xml"},
    {"bcmap", "application/octet-stream"},
    {"pfb", "application/octet-stream"},
}};

std::string lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which bytes above 127 become where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view trim_start(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  return text.substr(i);
}

std::string sniff(std::string_view content) {
  // Signatures are tested at the very first byte, but the text tests use this trimmed view, so an
  // HTML page may start with blank lines.
  std::string_view head = trim_start(content.substr(0, 512));
  if (content.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
  if (content.starts_with("GIF8")) return "image/gif";
  if (content.starts_with("\xff\xd8\xff")) return "image/jpeg";
  if (content.starts_with("%PDF-")) return "application/pdf";
  if (content.starts_with("wOF2")) return "font/woff2";
  if (head.starts_with("{") || head.starts_with("[")) return "application/json";
  std::string low = lower(head.substr(0, 64));
  if (low.starts_with("<!doctype html") || low.starts_with("<html")) return "text/html";
  if (low.starts_with("<svg") || low.starts_with("<?xml")) return "image/svg+xml";
  // A NUL within the first 512 bytes means binary; the min keeps the end iterator inside shorter
  // content.
  bool binary = std::any_of(content.begin(), content.begin() + std::min<std::size_t>(content.size(), 512),
                            [](char c) { return c == '\0'; });
  return binary || content.empty() ? "application/octet-stream" : "text/plain";
}
}  // namespace

std::string mime_type_for(std::string_view path, std::string_view content) {
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  // Only the last path segment counts: "/v1.2/readme" has no extension, and "/a/app.min.JS" gives
  // "js". A leading dot is not an extension mark, so ".html" is sniffed.
  if (dot != std::string_view::npos && dot > 0) {
    std::string ext = lower(name.substr(dot + 1));
    for (const auto& row : kByExtension) {
      if (row.extension == ext) return std::string(row.mime);
    }
  }
  return sniff(content);
}

}  // namespace velmora::fw
