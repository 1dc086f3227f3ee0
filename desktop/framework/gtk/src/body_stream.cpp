/*
 * Turns the pieces a raw body source hands out one at a time into the byte reads of a
 * GInputStream. A read first looks at the shared state: bytes, an end or a failure already there
 * answer it at once, otherwise one piece is requested and its callback stores it. Asynchronous
 * reads then finish on the reader's main context, blocking ones wait on a condition variable. The
 * state's mutex guards the buffer and the end flags, since a piece may arrive on another thread
 * than the reader's. Closing cancels the source unless the reader has reached the end.
 */
#include "body_stream.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "velmora/gtk/glib_holders.h"

namespace velmora::gtk {

namespace {

// Held jointly by the stream, the callbacks of waiting reads and the cancel handler, so a piece
// that arrives late still finds a live state.
struct BodyState {
  std::shared_ptr<fw::RawBodySource> source;
  std::mutex mutex;
  std::string pending;  // bytes of the last piece not yet read
  std::size_t offset = 0;
  bool done = false;
  std::optional<std::string> error;
  bool finished_reading = false;  // end or failure seen by the reader
};

// Copies what is buffered into `buffer`; answers the count, or -1 with `error` set.
gssize serve(BodyState& state, void* buffer, gsize count, GError** error) {
  std::lock_guard lock(state.mutex);
  std::size_t available = state.pending.size() - state.offset;
  if (available > 0) {
    // A piece may take several reads: 10 pending bytes read 4 at a time give 4, 4 and 2, and the
    // last one empties the buffer.
    std::size_t n = std::min<std::size_t>(available, count);
    std::memcpy(buffer, state.pending.data() + state.offset, n);
    state.offset += n;
    if (state.offset == state.pending.size()) {
      state.pending.clear();
      state.offset = 0;
    }
    return static_cast<gssize>(n);
  }
  // Looked at only once the bytes are used up, so a piece carrying both bytes and an error
  // delivers its bytes first and the error on the following read.
  if (state.error) {
    state.finished_reading = true;
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, state.error->c_str());
    return -1;
  }
  state.finished_reading = true;  // done
  return 0;
}

bool has_answer(BodyState& state) {
  std::lock_guard lock(state.mutex);
  return state.offset < state.pending.size() || state.done || state.error;
}

void store(BodyState& state, fw::RawBodyPiece piece) {
  std::lock_guard lock(state.mutex);
  // Replaces rather than appends: both readers request a piece only after has_answer found nothing
  // unread, so no bytes are lost.
  state.pending = std::move(piece.bytes);
  state.offset = 0;
  state.done = piece.done;
  state.error = std::move(piece.error);
}

// One waiting asynchronous read. It is freed exactly once by free_read, called directly for an
// immediate answer or by the idle source when that is destroyed.
struct ReadCall {
  GObjectRef<GTask> task;
  void* buffer;
  gsize count;
  GCancellable* cancellable = nullptr;
  gulong cancel_handler = 0;
};

}  // namespace

}  // namespace velmora::gtk

G_BEGIN_DECLS
#define VELMORA_TYPE_BODY_STREAM (velmora_body_stream_get_type())
G_DECLARE_FINAL_TYPE(VelmoraBodyStream, velmora_body_stream, VELMORA, BODY_STREAM, GInputStream)
G_END_DECLS

struct _VelmoraBodyStream {
  GInputStream parent_instance;
  // A pointer to the shared_ptr, because GObject allocates the instance as plain memory and runs
  // no C++ constructors or destructors on it.
  std::shared_ptr<velmora::gtk::BodyState>* state;
};

G_DEFINE_TYPE(VelmoraBodyStream, velmora_body_stream, G_TYPE_INPUT_STREAM)

namespace {
using velmora::gtk::adopt_gobject;
using velmora::gtk::BodyState;
using velmora::gtk::GErrorPtr;
using velmora::gtk::GOwned;
using velmora::gtk::out_ptr;
using velmora::gtk::ReadCall;

std::shared_ptr<BodyState> state_of(GInputStream* stream) { return *VELMORA_BODY_STREAM(stream)->state; }

// Runs in the reader's main context: the caller's buffer is only ever written there.
gboolean complete_read(gpointer data) {
  auto* call = static_cast<ReadCall*>(data);
  GTask* task = call->task.get();
  // A cancelled read leaves the caller's buffer and the pending bytes untouched.
  if (!g_task_return_error_if_cancelled(task)) {
    GErrorPtr error;
    gssize n = velmora::gtk::serve(*state_of(G_INPUT_STREAM(g_task_get_source_object(task))), call->buffer, call->count,
                                   out_ptr(error));
    if (n < 0) g_task_return_error(task, error.release());  // the task takes the error
    else g_task_return_int(task, n);
  }
  return G_SOURCE_REMOVE;
}

void free_read(gpointer data) {
  auto* call = static_cast<ReadCall*>(data);
  // Must come before the delete, which drops the task and with it the reference that keeps the
  // cancellable alive. Disconnecting waits for a running handler, so calling this from inside that
  // handler would deadlock.
  if (call->cancel_handler) g_cancellable_disconnect(call->cancellable, call->cancel_handler);
  delete call;
}

void read_async(GInputStream* stream, void* buffer, gsize count, int priority, GCancellable* cancellable,
                GAsyncReadyCallback callback, gpointer user_data) {
  auto* call = new ReadCall{adopt_gobject(g_task_new(stream, cancellable, callback, user_data)), buffer, count};
  g_task_set_priority(call->task.get(), priority);
  auto state = state_of(stream);
  if (velmora::gtk::has_answer(*state)) {
    complete_read(call);
    free_read(call);
    return;
  }
  if (cancellable) {
    // The page stopped the load while this read waits: drop the transfer now
    // rather than when its next bytes arrive.
    call->cancellable = cancellable;
    // If the cancellable is already cancelled, GLib runs the handler at once and returns 0, so
    // free_read then has nothing to disconnect.
    call->cancel_handler = g_cancellable_connect(cancellable, G_CALLBACK(+[](GCancellable*, gpointer data) {
                                                   (*static_cast<std::shared_ptr<BodyState>*>(data))->source->cancel();
                                                 }),
                                                 new std::shared_ptr<BodyState>(state), [](gpointer data) {
                                                   delete static_cast<std::shared_ptr<BodyState>*>(data);
                                                 });
  }
  GMainContext* context = g_task_get_context(call->task.get());
  state->source->read([state, call, context, priority](velmora::fw::RawBodyPiece piece) {
    velmora::gtk::store(*state, std::move(piece));
    // Always deferred: this may run inside the cancellable's own handler.
    GOwned<GSource, g_source_unref> source(g_idle_source_new());
    g_source_set_priority(source.get(), priority);
    g_source_set_callback(source.get(), complete_read, call, free_read);
    g_source_attach(source.get(), context);
  });
}

gssize read_finish(GInputStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_int(G_TASK(result), error);
}

// Blocking reads are not how WebKit reads; answered all the same for completeness.
gssize read_sync(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError** error) {
  auto state = state_of(stream);
  while (!velmora::gtk::has_answer(*state)) {
    std::mutex m;
    std::condition_variable arrived;
    bool ready = false;
    state->source->read([&](velmora::fw::RawBodyPiece piece) {
      velmora::gtk::store(*state, std::move(piece));
      std::lock_guard lock(m);
      ready = true;
      arrived.notify_one();
    });
    // Locked only after the request, so a piece delivered from within read itself can take the
    // mutex; the ready flag keeps that early wake-up from being missed.
    std::unique_lock lock(m);
    arrived.wait(lock, [&] { return ready; });
  }
  return velmora::gtk::serve(*state, buffer, count, error);
}

gboolean close_stream(GInputStream* stream, GCancellable*, GError**) {
  auto state = state_of(stream);
  bool ended;
  {
    std::lock_guard lock(state->mutex);
    // The second condition covers a reader that took all the bytes of the final piece but closed
    // without the extra read that returns 0.
    ended = state->finished_reading || (state->done && state->offset >= state->pending.size());
  }
  if (!ended) state->source->cancel();  // the page stopped reading half-way
  return TRUE;
}

void finalize(GObject* object) {
  auto* self = VELMORA_BODY_STREAM(object);
  if (!g_input_stream_is_closed(G_INPUT_STREAM(self))) close_stream(G_INPUT_STREAM(self), nullptr, nullptr);
  // Deleted after the close, which still needs the state. Waiting callbacks keep their own share.
  delete self->state;
  G_OBJECT_CLASS(velmora_body_stream_parent_class)->finalize(object);
}
}  // namespace

static void velmora_body_stream_class_init(VelmoraBodyStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = finalize;
  GInputStreamClass* input = G_INPUT_STREAM_CLASS(klass);
  input->read_fn = read_sync;
  input->read_async = read_async;
  input->read_finish = read_finish;
  input->close_fn = close_stream;
}

static void velmora_body_stream_init(VelmoraBodyStream* self) { self->state = nullptr; }

namespace velmora::gtk {

GInputStream* new_body_stream(std::shared_ptr<fw::RawBodySource> source) {
  auto* stream = VELMORA_BODY_STREAM(g_object_new(VELMORA_TYPE_BODY_STREAM, nullptr));
  auto state = std::make_shared<BodyState>();
  state->source = std::move(source);
  stream->state = new std::shared_ptr<BodyState>(std::move(state));
  return G_INPUT_STREAM(stream);
}

}  // namespace velmora::gtk
