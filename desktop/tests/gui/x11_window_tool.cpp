// Test helper: finds a top-level X11 window by its title and reports or acts
// on it as a user (or window manager) would, so GUI tests can observe the real
// executable from outside.
//
//   velmora_x11_window_tool wait   <title> <timeout-ms>   prints "<width> <height> <x> <y>"
//   velmora_x11_window_tool close  <title>                sends WM_DELETE_WINDOW
//   velmora_x11_window_tool resize <title> <w> <h>
//   velmora_x11_window_tool move   <title> <x> <y>
//   velmora_x11_window_tool blur   <title>                moves the input focus away from every window
//   velmora_x11_window_tool focused <title>               prints "yes" when the window holds the input focus
//   velmora_x11_window_tool props  <title>                prints the WM_NORMAL_HINTS minimum size
//   velmora_x11_window_tool icons  <title>                prints the sizes in _NET_WM_ICON ("256x256 …"),
//                                                        nothing when the window has no icon
//   velmora_x11_window_tool enter  <title> <text>         focuses the window, selects the focused field's
//                                                        text (Ctrl+A), types <text> and presses Return
//                                                        (a file dialog's name field: a path to save to)
//   velmora_x11_window_tool prepend <title> <text>        the same, but types <text> before the field's text
//                                                        (a folder put before the name the dialog offers)
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {
std::string window_title(Display* d, Window w) {
  Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(d, w, net_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data) {
    out.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return out;
  }
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    out = name;
    XFree(name);
  }
  return out;
}

// A page names itself "<page> | VELMORA": "VELMORA" matches both forms.
bool title_matches(const std::string& actual, const std::string& wanted) {
  return actual == wanted || (actual.size() > wanted.size() + 3 && actual.ends_with(" | " + wanted));
}

Window find(Display* d, Window root, const std::string& title) {
  Window parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && !found; ++i) {
    XWindowAttributes attrs;
    if (XGetWindowAttributes(d, children[i], &attrs) && attrs.map_state == IsViewable &&
        title_matches(window_title(d, children[i]), title)) {
      found = children[i];
    } else {
      found = find(d, children[i], title);
    }
  }
  if (children) XFree(children);
  return found;
}

Window wait_for(Display* d, const std::string& title, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Window w = find(d, DefaultRootWindow(d), title)) return w;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}
// Windows come and go while the tree is walked (a closing client, a web view's
// helper windows): a request about one that just vanished is not a failure.
int ignore_vanished_windows(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  std::fprintf(stderr, "X error %d\n", error->error_code);
  return 0;
}

// One key press and release through the XTest extension, with Shift or Control held when asked.
void press(Display* d, KeySym sym, KeySym modifier = NoSymbol) {
  KeyCode code = XKeysymToKeycode(d, sym);
  if (code == 0) return;
  // A character on the key's shifted level needs Shift (upper-case letters, "_", ":" ...).
  if (modifier == NoSymbol && XkbKeycodeToKeysym(d, code, 0, 0) != sym) modifier = XK_Shift_L;
  KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(d, modifier);
  if (held) XTestFakeKeyEvent(d, held, True, CurrentTime);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  if (held) XTestFakeKeyEvent(d, held, False, CurrentTime);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
}

// A popup on screen (a name field's completion list): an override-redirect window that is shown.
bool popup_shown(Display* d) {
  Window root = DefaultRootWindow(d), parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return false;
  bool shown = false;
  for (unsigned int i = 0; i < n && !shown; ++i) {
    XWindowAttributes attrs;
    shown = XGetWindowAttributes(d, children[i], &attrs) && attrs.override_redirect && attrs.map_state == IsViewable;
  }
  if (children) XFree(children);
  return shown;
}

void enter_text(Display* d, Window w, const std::string& text, bool keep_field) {
  XRaiseWindow(d, w);
  XSetInputFocus(d, w, RevertToParent, CurrentTime);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  if (keep_field) press(d, XK_Home);
  else press(d, XK_a, XK_Control_L);
  for (unsigned char c : text) {
    // Printable ASCII keysyms equal their character codes.
    if (c >= 0x20 && c < 0x7f) press(d, static_cast<KeySym>(c));
  }
  // A file dialog's name field offers the entries of the folder typed before the cursor in a
  // list of its own, which takes the keyboard while shown and opens whenever that folder has
  // been read: Return pressed then can be lost. With the cursor at the end, the text before it
  // is the whole path, a file that does not exist yet, so nothing is offered and the list
  // closes; Return waits for that.
  press(d, XK_End);
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       popup_shown(d) && std::chrono::steady_clock::now() < deadline;)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  press(d, XK_Return);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s wait|close|resize|move|blur|focused|props|icons|enter|prepend <title> [args]\n",
                 argv[0]);
    return 2;
  }
  XSetErrorHandler(ignore_vanished_windows);
  // An X server started without -noreset resets when its last client leaves, and refuses
  // connections for a moment while it does; a test that just closed the shell can land there.
  Display* d = XOpenDisplay(nullptr);
  for (int attempt = 0; !d && attempt < 40; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    d = XOpenDisplay(nullptr);
  }
  if (!d) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  std::string cmd = argv[1];
  std::string title = argv[2];
  Window w = wait_for(d, title, cmd == "wait" && argc > 3 ? std::atoi(argv[3]) : 5000);
  if (!w) {
    std::fprintf(stderr, "no window titled \"%s\"\n", title.c_str());
    return 1;
  }
  if (cmd == "wait") {
    XWindowAttributes attrs;
    XGetWindowAttributes(d, w, &attrs);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    std::printf("%d %d %d %d\n", attrs.width, attrs.height, x, y);
  } else if (cmd == "close") {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &ev);
  } else if (cmd == "resize" && argc == 5) {
    XResizeWindow(d, w, static_cast<unsigned>(std::atoi(argv[3])), static_cast<unsigned>(std::atoi(argv[4])));
  } else if (cmd == "move" && argc == 5) {
    XMoveWindow(d, w, std::atoi(argv[3]), std::atoi(argv[4]));
  } else if (cmd == "enter" && argc == 4) {
    enter_text(d, w, argv[3], false);
  } else if (cmd == "prepend" && argc == 4) {
    enter_text(d, w, argv[3], true);
  } else if (cmd == "blur") {
    // The focus to no window at all: the application is in the background (no window manager needed).
    XSetInputFocus(d, None, RevertToNone, CurrentTime);
  } else if (cmd == "focused") {
    // "yes" when the window or one of its children holds the input focus.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    bool inside = false;
    for (Window at = focus; at != None && at != PointerRoot && !inside;) {
      if (at == w) inside = true;
      Window root = None, parent = None, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(d, at, &root, &parent, &children, &count)) break;
      if (children) XFree(children);
      if (parent == root) break;
      at = parent;
    }
    std::printf("%s\n", inside ? "yes" : "no");
  } else if (cmd == "props") {
    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(d, w, &hints, &supplied);
    std::printf("%d %d\n", (hints.flags & PMinSize) ? hints.min_width : 0,
                (hints.flags & PMinSize) ? hints.min_height : 0);
  } else if (cmd == "icons") {
    // _NET_WM_ICON: width, height and width × height pixels, for each icon in turn.
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string sizes;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), 0, 1 << 24, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
      const auto* values = reinterpret_cast<const unsigned long*>(data);  // format 32 comes as longs
      for (unsigned long at = 0; at + 2 <= count;) {
        unsigned long width = values[at], height = values[at + 1];
        sizes += (sizes.empty() ? "" : " ") + std::to_string(width) + "x" + std::to_string(height);
        at += 2 + width * height;
      }
      XFree(data);
    }
    std::printf("%s\n", sizes.c_str());
  } else {
    std::fprintf(stderr, "unknown command %s\n", cmd.c_str());
    return 2;
  }
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
