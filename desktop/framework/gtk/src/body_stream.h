#pragma once
// A GInputStream over a response body that arrives raw from the HTTP facility,
// read without blocking: each read is answered from what is buffered, or when
// the next piece arrives. Closing it before the end drops the transfer.
#include <gio/gio.h>

#include <memory>

#include "velmora/framework/body_addresses.h"

namespace velmora::gtk {

GInputStream* new_body_stream(std::shared_ptr<fw::RawBodySource> source);

}  // namespace velmora::gtk
