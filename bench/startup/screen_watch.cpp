// Watches the X screen for a picture: reports the wall-clock time at which at
// least <min> pixels of one colour are on screen inside a rectangle. The
// start-up benchmark uses it to see the sign-in card the way a user does, the
// same way for every program, whatever it renders with.
//
//   screen_watch <x> <y> <width> <height> <rrggbb> <min> <timeout-ms>
//
// Prints "ready" once it watches, then "seen <epoch-ms>" (or "timeout") and exits.
// With a timeout of 0 it prints how many such pixels are on screen now (for
// choosing the picture).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

static double epoch_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: %s x y width height rrggbb min timeout-ms\n", argv[0]);
    return 2;
  }
  int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  unsigned w = std::strtoul(argv[3], nullptr, 10), h = std::strtoul(argv[4], nullptr, 10);
  unsigned long colour = std::strtoul(argv[5], nullptr, 16);
  long min = std::atol(argv[6]);
  double deadline = epoch_ms() + std::atof(argv[7]);

  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);
  if (std::atof(argv[7]) == 0) {
    XImage* image = XGetImage(display, root, x, y, w, h, AllPlanes, ZPixmap);
    long count = 0;
    for (unsigned row = 0; image && row < h; ++row)
      for (unsigned col = 0; col < w; ++col) count += (XGetPixel(image, col, row) & 0xffffff) == colour;
    if (image) XDestroyImage(image);
    std::printf("%ld\n", count);
    return 0;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  while (epoch_ms() < deadline) {
    double grabbed = epoch_ms();
    XImage* image = XGetImage(display, root, x, y, w, h, AllPlanes, ZPixmap);
    if (image) {
      long count = 0;
      for (unsigned row = 0; row < h && count < min; ++row)
        for (unsigned col = 0; col < w; ++col)
          if ((XGetPixel(image, col, row) & 0xffffff) == colour && ++count >= min) break;
      XDestroyImage(image);
      if (count >= min) {
        // The picture was there when the grab began.
        std::printf("seen %.3f\n", grabbed);
        return 0;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  std::printf("timeout\n");
  return 1;
}
