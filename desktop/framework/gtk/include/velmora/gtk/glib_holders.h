#pragma once
// Holders of what GLib hands over with ownership: a reference to a GObject or
// to a counted value, a GError, a string or a list it allocated. Each gives
// its object back when it goes, on every path, so no release is written out.
// For the GTK adapter, its web-process extension and the GLib test programs.
#include <glib-object.h>

#include <memory>

namespace velmora::gtk {

// Gives the held pointer to `release` (g_object_unref, g_free, …).
template <auto release>
struct GRelease {
  template <typename T>
  void operator()(T* owned) const {
    release(owned);
  }
};

// An owned pointer given back with `release`: for the types without an alias below.
template <typename T, auto release>
using GOwned = std::unique_ptr<T, GRelease<release>>;

// One reference to a GObject (a widget, a stream, a JavaScript value, …).
template <typename T>
using GObjectRef = GOwned<T, g_object_unref>;
using GBytesRef = GOwned<GBytes, g_bytes_unref>;
using GVariantRef = GOwned<GVariant, g_variant_unref>;
using GErrorPtr = GOwned<GError, g_error_free>;
// A string GLib allocated (g_strdup, g_path_get_basename, …).
using GCharPtr = GOwned<gchar, g_free>;
// The links of a list, not what they point to.
using GListPtr = GOwned<GList, g_list_free>;

// Takes over a reference the caller owns (what a *_new function returns).
template <typename T>
GObjectRef<T> adopt_gobject(T* owned) {
  return GObjectRef<T>(owned);
}

// Adds a reference of its own to an object the caller only borrows.
template <typename T>
GObjectRef<T> share_gobject(T* borrowed) {
  if (borrowed) g_object_ref(borrowed);
  return GObjectRef<T>(borrowed);
}

// Stands in for an out-parameter (GError**, gchar**) of one call: the holder
// takes what the call stored there once the call's statement ends.
//   GErrorPtr error;
//   if (!g_app_info_launch_default_for_uri(uri, context, out_ptr(error))) report(error->message);
template <typename Holder>
class OutPtr {
 public:
  using Pointer = typename Holder::pointer;
  explicit OutPtr(Holder& holder) : holder_(holder) {}
  OutPtr(const OutPtr&) = delete;
  OutPtr& operator=(const OutPtr&) = delete;
  ~OutPtr() { holder_.reset(stored_); }
  // NOLINTNEXTLINE(google-explicit-constructor): stands where the call expects a T**.
  operator Pointer*() && { return &stored_; }

 private:
  Holder& holder_;
  Pointer stored_ = nullptr;
};

template <typename Holder>
OutPtr<Holder> out_ptr(Holder& holder) {
  return OutPtr<Holder>(holder);
}

}  // namespace velmora::gtk
