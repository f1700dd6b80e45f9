// Starts a program and reports how long after its start its window titled TITLE was
// mapped on the X display. Prints "pid PID" and "map_ms MS" and leaves the program
// running (the caller ends it by its id).
//   map_watch TITLE TIMEOUT_S LOGFILE PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/select.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Asks the X server for map events on the root window before it spawns the program, so even a
// window mapped at once is noticed. It then alternates between draining queued events and sleeping
// on the connection until a mapped window carries the title or the time runs out. The exit code is
// 0 for a match, 1 when the display or the program cannot be opened, 2 for bad usage and 3 on a
// timeout.
extern char** environ;

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s TITLE TIMEOUT_S LOGFILE PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  std::string title = argv[1];
  double timeout = std::atof(argv[2]);
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "map_watch: cannot open the display\n");
    return 1;
  }
  Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  // Waits until the server has processed the selection, so it is in force before the program can
  // map anything.
  XSync(dpy, False);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, argv[3], O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  // File actions run in order, so this must follow the open of the log: it makes stderr share that
  // descriptor.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  // argv + 4 starts with the program's own name and ends with argv's null. No PATH search is made,
  // and errors come back as the result.
  int rc = posix_spawn(&pid, argv[4], &actions, nullptr, argv + 4, environ);
  if (rc != 0) {
    std::fprintf(stderr, "map_watch: cannot start %s: %s\n", argv[4], std::strerror(rc));
    return 1;
  }
  std::printf("pid %d\n", static_cast<int>(pid));
  std::fflush(stdout);

  int fd = ConnectionNumber(dpy);
  while (true) {
    // Events already read into Xlib's queue would not wake select, so the queue is emptied before
    // each sleep.
    while (XPending(dpy) > 0) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type != MapNotify) continue;
      char* name = nullptr;
      bool match = XFetchName(dpy, e.xmap.window, &name) && name && title == name;
      if (name) XFree(name);
      if (!match) continue;
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      std::printf("map_ms %.1f\n", ms);
      return 0;
    }
    double left =
        timeout - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (left <= 0) break;
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(fd, &fds);
    // Splits the seconds left into whole seconds and microseconds: 2.75 gives 2 and 750000.
    timeval tv{static_cast<long>(left), static_cast<long>((left - static_cast<long>(left)) * 1e6)};
    select(fd + 1, &fds, nullptr, nullptr, &tv);
  }
  std::fprintf(stderr, "map_watch: no window \"%s\" was mapped within %.0f s\n", title.c_str(),
               timeout);
  return 3;
}
