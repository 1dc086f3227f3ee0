#pragma once
// One owned reference to a GObject, given back when the holder goes: the
// adapter's objects are released on every path without a matching unref call.
#include <glib-object.h>

#include <utility>

namespace velmora::gtk {

template <typename T>
class GObjectRef {
 public:
  GObjectRef() = default;
  // Takes over a reference the caller owns (what a *_new function returns).
  explicit GObjectRef(T* owned) : object_(owned) {}
  // Adds a reference of its own to an object the caller only borrows.
  static GObjectRef share(T* borrowed) {
    if (borrowed) g_object_ref(borrowed);
    return GObjectRef(borrowed);
  }

  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  GObjectRef(GObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectRef& operator=(GObjectRef&& other) noexcept {
    if (this != &other) reset(std::exchange(other.object_, nullptr));
    return *this;
  }
  ~GObjectRef() { reset(); }

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Hands the reference over to a callee that takes ownership.
  T* release() { return std::exchange(object_, nullptr); }
  void reset(T* owned = nullptr) {
    if (T* old = std::exchange(object_, owned)) g_object_unref(old);
  }

 private:
  T* object_ = nullptr;
};

template <typename T>
GObjectRef<T> adopt_gobject(T* owned) {
  return GObjectRef<T>(owned);
}

}  // namespace velmora::gtk
