// The page's dialog facility: the save dialog. Every path it returns is added
// to the allow list of the file facility, which writes nowhere else. Asked
// for it, the answer also carries a one-time body address bound to the chosen
// file: the page sends the bytes there raw (with an announced size, in pieces,
// each answered by the next piece's address), and they are written to a
// temporary file beside it, renamed over it once whole.
#include "velmora/framework/body_addresses.h"
#include "velmora/framework/command_args.h"
#include "velmora/framework/private_files.h"
#include "velmora/framework/standard_plugins.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace velmora::fw {

namespace {

// The chosen file, written from the bodies sent to its addresses: one body,
// or with an announced length, as many as it takes to bring every byte.
class AddressedFileWrite : public BodyEndpoint,
                           public RequestBodyWriter,
                           public std::enable_shared_from_this<AddressedFileWrite> {
 public:
  AddressedFileWrite(std::string path, std::optional<std::uint64_t> size, std::weak_ptr<BodyAddressRegistry> addresses,
                     BodyAddressOwner owner)
      : file_(std::move(path), 0666), size_(size), addresses_(std::move(addresses)), owner_(std::move(owner)) {}

  std::optional<std::string> write(std::string_view bytes) override {
    received_ += bytes.size();
    piece_ += bytes.size();
    if (size_ && received_ > *size_) {
      file_.discard();
      return "The file could not be written: more bytes arrived than announced";
    }
    return file_.write(bytes);
  }

  FileWriteEnd finish() override {
    const std::uint64_t piece = std::exchange(piece_, 0);
    if (!size_ || received_ == *size_) return {file_.commit(false), {}};
    // An empty piece before the end would only ask for another address.
    auto addresses = addresses_.lock();
    if (piece == 0 || !addresses) {
      file_.discard();
      return {"The file could not be written: its content did not arrive", {}};
    }
    return {std::nullopt, kBodyAddressPath + addresses->issue(BodyDirection::Upload, owner_, shared_from_this())};
  }

  void fail() override { file_.discard(); }
  void abandon() override { file_.discard(); }

 private:
  ReplacingFile file_;
  const std::optional<std::uint64_t> size_;
  std::uint64_t received_ = 0;
  std::uint64_t piece_ = 0;
  const std::weak_ptr<BodyAddressRegistry> addresses_;
  const BodyAddressOwner owner_;
};

class DialogPlugin : public Plugin, public FileWriteAddressServer {
 public:
  DialogPlugin(std::shared_ptr<SaveDialogBackend> backend, std::shared_ptr<WriteAllowList> allow_list)
      : backend_(std::move(backend)), allow_list_(std::move(allow_list)) {}

  std::string name() const override { return "dialog"; }

  void handle(AppHandle& app, const std::string& command, const InvokeRequest& request, const Json&,
              Resolver resolver) override {
    const std::string key = "dialog." + command;
    if (command != "save") return resolver.reject("Command " + key + " not found");

    SaveDialogRequest dialog;
    auto title = optional_string_arg(request, "title");
    if (!title) return resolver.reject(title.error());
    auto default_path = optional_string_arg(request, "defaultPath");
    if (!default_path) return resolver.reject(default_path.error());
    auto write_address = flag_arg(request, "writeAddress");
    if (!write_address) return resolver.reject(write_address.error());
    std::optional<std::uint64_t> size;
    if (const Json* announced = optional_arg(request, "size")) {
      if (!announced->is_number_unsigned())
        return resolver.reject(invalid_args_text(request.command, "size", "expected a whole number of bytes"));
      size = announced->get<std::uint64_t>();
    }
    dialog.title = title->value_or("");
    dialog.default_path = default_path->value_or("");
    if (const Json* filters = optional_arg(request, "filters")) {
      const std::string bad_shape =
          invalid_args_text(request.command, "filters", "expected a list of {name, extensions}");
      if (!filters->is_array()) return resolver.reject(bad_shape);
      for (const auto& f : *filters) {
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || !f.contains("extensions") ||
            !f["extensions"].is_array())
          return resolver.reject(bad_shape);
        SaveDialogFilter filter{f["name"].get<std::string>(), {}};
        for (const auto& ext : f["extensions"]) {
          if (!ext.is_string()) return resolver.reject(bad_shape);
          filter.extensions.push_back(ext.get<std::string>());
        }
        dialog.filters.push_back(std::move(filter));
      }
    }
    if (!backend_) return resolver.reject("The save dialog is not available");

    auto backend = backend_;
    auto allow_list = allow_list_;
    // Only the page that asked may write through the address (and its continuations).
    std::shared_ptr<BodyAddressRegistry> addresses = *write_address ? addresses_ : nullptr;
    BodyAddressOwner owner{request.window_label, request.document};
    bool posted =
        app.post_to_main([backend, allow_list, addresses, owner, size, dialog = std::move(dialog), resolver]() mutable {
          backend->show_save_dialog(dialog, [allow_list, addresses, owner, size,
                                             resolver](Result<std::optional<std::string>> chosen) mutable {
            if (!chosen) return resolver.reject(chosen.error());
            if (!chosen->has_value() || (*chosen)->empty()) return resolver.resolve(nullptr);
            const std::string& path = **chosen;
            allow_list->allow(path);
            if (!addresses) return resolver.resolve(path);
            std::string id = addresses->issue(BodyDirection::Upload, owner,
                                              std::make_shared<AddressedFileWrite>(path, size, addresses, owner));
            resolver.resolve(Json{{"path", path}, {"writeAddress", kBodyAddressPath + id}});
          });
        });
    if (!posted) resolver.reject("The save dialog is not available");
  }

  std::shared_ptr<RequestBodyWriter> claim_file_write(const BodyClaim& claim) override {
    return std::dynamic_pointer_cast<AddressedFileWrite>(addresses_->claim(claim));
  }

  void on_exit(AppHandle&) override { addresses_->clear(); }

 private:
  std::shared_ptr<SaveDialogBackend> backend_;
  std::shared_ptr<WriteAllowList> allow_list_;
  std::shared_ptr<BodyAddressRegistry> addresses_ = std::make_shared<BodyAddressRegistry>();
};

}  // namespace

std::unique_ptr<Plugin> make_dialog_plugin(std::shared_ptr<SaveDialogBackend> backend,
                                           std::shared_ptr<WriteAllowList> allow_list) {
  if (!allow_list) allow_list = process_write_allow_list();
  return std::make_unique<DialogPlugin>(std::move(backend), std::move(allow_list));
}

}  // namespace velmora::fw
