// Starts a program and reports how long after its start its window was mapped and how
// long until the window first showed content: from the map on, the window's image is
// read every millisecond until its pixels are not all one colour. The window is the
// first top-level one mapped whose _NET_WM_PID is the program's (or, if the program
// sets no pid, whose title is TITLE). Prints "pid PID", "window ID", "map_ms MS" and "paint_ms MS"
// and leaves the program running (the caller ends it by its id).
//   first_paint TITLE TIMEOUT_S LOGFILE PROGRAM [ARGS...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {

// A window may be unmapped or resized between the map and a read; such errors only
// mean "not yet".
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

long windowPid(Display* dpy, Window w) {
  Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && count == 1 && format == 32)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

bool titled(Display* dpy, Window w, const std::string& title) {
  char* name = nullptr;
  bool match = XFetchName(dpy, w, &name) && name && title == name;
  if (name) XFree(name);
  return match;
}

// True when the window's pixels are not all the same.
bool hasContent(Display* dpy, Window w) {
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(dpy, w, &attrs) || attrs.map_state != IsViewable) return false;
  // Only the part on the screen can be read (a window larger than the screen would
  // make the whole read fail).
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(dpy, w, attrs.root, 0, 0, &rx, &ry, &child);
  int sw = DisplayWidth(dpy, DefaultScreen(dpy)), sh = DisplayHeight(dpy, DefaultScreen(dpy));
  int x0 = rx < 0 ? -rx : 0, y0 = ry < 0 ? -ry : 0;
  int width = std::min(attrs.width, sw - rx) - x0, height = std::min(attrs.height, sh - ry) - y0;
  if (width <= 0 || height <= 0) return false;
  XImage* img = XGetImage(dpy, w, x0, y0, width, height, AllPlanes, ZPixmap);
  if (!img) return false;
  bool varied = false;
  unsigned long first = XGetPixel(img, 0, 0);
  for (int y = 0; y < img->height && !varied; ++y)
    for (int x = 0; x < img->width; ++x)
      if (XGetPixel(img, x, y) != first) {
        varied = true;
        break;
      }
  // FIRST_PAINT_SAVE=FILE keeps the frame that counted, as a PPM picture, to check by eye.
  if (const char* save = std::getenv("FIRST_PAINT_SAVE"); varied && save)
    if (FILE* f = std::fopen(save, "wb")) {
      std::fprintf(f, "P6\n%d %d\n255\n", img->width, img->height);
      for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
          unsigned long v = XGetPixel(img, x, y);
          unsigned char rgb[3] = {static_cast<unsigned char>(v >> 16),
                                  static_cast<unsigned char>(v >> 8),
                                  static_cast<unsigned char>(v)};
          std::fwrite(rgb, 1, 3, f);
        }
      std::fclose(f);
    }
  XDestroyImage(img);
  return varied;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s TITLE TIMEOUT_S LOGFILE PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  std::string title = argv[1];
  double timeout = std::atof(argv[2]);
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "first_paint: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignoreErrors);
  Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, argv[3], O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[4], &actions, nullptr, argv + 4, environ);
  if (rc != 0) {
    std::fprintf(stderr, "first_paint: cannot start %s: %s\n", argv[4], std::strerror(rc));
    return 1;
  }
  std::printf("pid %d\n", static_cast<int>(pid));
  std::fflush(stdout);

  int fd = ConnectionNumber(dpy);
  Window win = 0;
  while (!win) {
    while (XPending(dpy) > 0 && !win) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type != MapNotify || e.xmap.override_redirect) continue;
      long owner = windowPid(dpy, e.xmap.window);
      if (owner == pid || (owner < 0 && titled(dpy, e.xmap.window, title))) win = e.xmap.window;
    }
    if (win) break;
    double left = timeout * 1000 - elapsed();
    if (left <= 0) {
      std::fprintf(stderr, "first_paint: no window of the program was mapped within %.0f s\n",
                   timeout);
      return 3;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    timeval tv{0, 2000};
    select(fd + 1, &fds, nullptr, nullptr, &tv);
  }
  std::printf("window 0x%lx\nmap_ms %.1f\n", win, elapsed());
  std::fflush(stdout);

  while (elapsed() < timeout * 1000) {
    if (hasContent(dpy, win)) {
      std::printf("paint_ms %.1f\n", elapsed());
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::fprintf(stderr, "first_paint: the window stayed one colour for %.0f s\n", timeout);
  return 4;
}
