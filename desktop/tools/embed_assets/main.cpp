// Build step: turns every file of the built web interface (dot-folders
// included) into the embedded asset table. Writes a blob of Brotli streams,
// pulled into the executable with .incbin, and a small C++ index with the
// perfect-hash maps and the script hashes, so that compiling stays fast.
//
// usage: velmora_embed_assets <web-dist-dir> <out.cpp> <out.blob>
#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../common/c_literal.h"
#include "velmora/framework/assets.h"
#include "velmora/framework/perfect_hash.h"

namespace fs = std::filesystem;
using velmora::fw::build_perfect_hash;
using velmora::fw::csp_sha256_source;
using velmora::fw::inline_script_hashes;
using velmora::fw::PerfectHashLayout;

namespace {

using velmora::tools::c_literal;

struct SourceFile {
  std::string key;  // "/index.html"
  fs::path path;
  std::string content;
  std::string compressed;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string compress(const std::string& content) {
  std::size_t size = BrotliEncoderMaxCompressedSize(content.size());
  if (size == 0) size = content.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                             reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw std::runtime_error("Brotli compression failed");
  }
  out.resize(size);
  return out;
}

bool is_script(const std::string& key) { return key.ends_with(".js") || key.ends_with(".mjs"); }
bool is_html(const std::string& key) { return key.ends_with(".html") || key.ends_with(".htm"); }

std::string string_list(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += "    " + c_literal(s) + ",\n";
  return out;
}

// Emits one perfect-hash table as arrays named <prefix>Entries/<prefix>Displacements.
std::string emit_table(const std::string& prefix, const std::vector<std::string>& keys,
                       const std::vector<std::uint32_t>& values, std::string& table_expr) {
  auto layout = build_perfect_hash(keys);
  if (!layout) throw std::runtime_error("no perfect hash layout found for " + prefix);
  std::ostringstream out;
  std::vector<std::size_t> key_at_slot(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) key_at_slot[layout->slot_of_key[i]] = i;
  if (keys.empty()) {
    table_expr = "{0, nullptr, 0, nullptr, 0}";
    return "";
  }
  out << "const fw::PerfectHashEntry " << prefix << "Entries[] = {\n";
  for (std::size_t slot = 0; slot < keys.size(); ++slot) {
    std::size_t i = key_at_slot[slot];
    out << "    {" << c_literal(keys[i]) << ", " << keys[i].size() << "u, " << values[i] << "u},\n";
  }
  out << "};\nconst std::uint32_t " << prefix << "Displacements[] = {";
  for (std::size_t i = 0; i < layout->displacements.size(); ++i) {
    out << (i % 16 == 0 ? "\n    " : " ") << layout->displacements[i] << "u,";
  }
  out << "\n};\n";
  table_expr = "{" + std::to_string(layout->seed) + "ull, " + prefix + "Displacements, " +
               std::to_string(layout->displacements.size() / 2) + "u, " + prefix + "Entries, " +
               std::to_string(keys.size()) + "u}";
  return out.str();
}

std::string asm_path(const fs::path& path) {
  std::string out;
  for (char c : fs::absolute(path).string()) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: velmora_embed_assets <web-dist-dir> <out.cpp> <out.blob>\n";
    return 2;
  }
  const fs::path dist = argv[1];
  const fs::path out_cpp = argv[2];
  const fs::path out_blob = argv[3];
  try {
    if (!fs::is_directory(dist) || !fs::exists(dist / "index.html")) {
      std::cerr << "velmora_embed_assets: " << dist << " holds no built web interface (index.html missing); "
                << "run the web build first (make web)\n";
      return 1;
    }
    std::vector<SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(dist)) {
      if (!entry.is_regular_file()) continue;
      std::string rel = fs::relative(entry.path(), dist).generic_string();
      files.push_back({"/" + rel, entry.path(), read_file(entry.path()), {}});
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.key < b.key; });

    // Compress in parallel: the highest quality is slow on the larger modules.
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    std::atomic<bool> failed{false};
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) {
      workers.emplace_back([&] {
        for (std::size_t i; (i = next++) < files.size();) {
          try {
            files[i].compressed = compress(files[i].content);
          } catch (...) {
            failed = true;
          }
        }
      });
    }
    for (auto& w : workers) w.join();
    if (failed) throw std::runtime_error("Brotli compression failed");

    // The blob, with each stream aligned to 8 bytes.
    std::string blob;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    for (const auto& f : files) {
      while (blob.size() % 8) blob.push_back('\0');
      spans.emplace_back(blob.size(), f.compressed.size());
      blob += f.compressed;
    }
    fs::create_directories(out_blob.parent_path());
    {
      std::ofstream out(out_blob, std::ios::binary | std::ios::trunc);
      out.write(blob.data(), static_cast<std::streamsize>(blob.size()));
      if (!out) throw std::runtime_error("cannot write " + out_blob.string());
    }

    std::vector<std::string> keys;
    std::vector<std::uint32_t> indexes;
    std::vector<std::string> script_hashes;
    std::vector<std::string> page_keys;
    std::vector<std::uint32_t> page_indexes;
    std::vector<std::vector<std::string>> page_lists;
    std::uint64_t raw_total = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      keys.push_back(files[i].key);
      indexes.push_back(static_cast<std::uint32_t>(i));
      raw_total += files[i].content.size();
      if (is_script(files[i].key)) script_hashes.push_back(csp_sha256_source(files[i].content));
      if (is_html(files[i].key)) {
        page_keys.push_back(files[i].key);
        page_indexes.push_back(static_cast<std::uint32_t>(page_lists.size()));
        page_lists.push_back(inline_script_hashes(files[i].content));
      }
    }
    std::sort(script_hashes.begin(), script_hashes.end());

    std::string blob_path_literal = c_literal(asm_path(out_blob));
    blob_path_literal = blob_path_literal.substr(1, blob_path_literal.size() - 2);
    std::ostringstream cpp;
    cpp << "// Generated by velmora_embed_assets from " << fs::absolute(dist).generic_string() << ". Do not edit.\n"
        << "// " << files.size() << " files, " << raw_total << " bytes, " << blob.size() << " bytes compressed; "
        << "blob hash " << csp_sha256_source(blob) << "\n"
        << "#include <cstdint>\n\n#include \"velmora/framework/assets.h\"\n\n"
        << "__asm__(\".section .rodata\\n.balign 16\\n.global velmora_embedded_assets_blob\\n"
        << ".hidden velmora_embedded_assets_blob\\nvelmora_embedded_assets_blob:\\n.incbin \\\"" << blob_path_literal
        << "\\\"\\n.byte 0\\n.previous\\n\");\n"
        << "extern \"C\" const std::uint8_t velmora_embedded_assets_blob[];\n\n"
        << "namespace velmora::generated {\nnamespace fw = velmora::fw;\nnamespace {\n\n";
    std::string asset_table, page_table;
    cpp << emit_table("kAsset", keys, indexes, asset_table);
    cpp << "const fw::EmbeddedFile kFiles[] = {\n";
    for (const auto& [offset, size] : spans) cpp << "    {" << offset << "u, " << size << "u},\n";
    cpp << "};\n";
    cpp << "const char* const kScriptHashes[] = {\n" << string_list(script_hashes) << "    nullptr,\n};\n";
    for (std::size_t p = 0; p < page_lists.size(); ++p) {
      cpp << "const char* const kPage" << p << "Hashes[] = {\n" << string_list(page_lists[p]) << "    nullptr,\n};\n";
    }
    cpp << emit_table("kPage", page_keys, page_indexes, page_table);
    cpp << "const fw::EmbeddedHashList kPageHashes[] = {\n";
    for (std::size_t p = 0; p < page_lists.size(); ++p) {
      cpp << "    {kPage" << p << "Hashes, " << page_lists[p].size() << "u},\n";
    }
    cpp << "    {nullptr, 0u},\n};\n\n}  // namespace\n\n"
        << "extern const fw::EmbeddedAssetData kEmbeddedAssetData;\n"
        << "const fw::EmbeddedAssetData kEmbeddedAssetData = {\n"
        << "    " << asset_table << ",\n    kFiles,\n    velmora_embedded_assets_blob,\n"
        << "    {kScriptHashes, " << script_hashes.size() << "u},\n"
        << "    " << page_table << ",\n    kPageHashes,\n};\n\n}  // namespace velmora::generated\n";

    std::ofstream out(out_cpp, std::ios::trunc);
    out << cpp.str();
    if (!out) throw std::runtime_error("cannot write " + out_cpp.string());
    std::cout << "embedded " << files.size() << " web files (" << raw_total << " bytes, " << blob.size()
              << " compressed), " << script_hashes.size() << " script hashes\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "velmora_embed_assets: " << e.what() << "\n";
    return 1;
  }
}
