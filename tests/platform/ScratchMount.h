// A small tmpfs of the test's own, for faults of a real filesystem: a disk that
// fills up and a directory that turns read-only under files already open. It is
// mounted in a mount namespace private to the calling thread, so the machine and the
// test program's other threads never see it; processes the thread starts (the game's
// binary) do. Needs CAP_SYS_ADMIN: as root the thread's namespace is its own and is
// left again at the end; otherwise a user namespace is tried, which only a
// single-threaded program can enter and never leave. ok() is false, with why(),
// where neither is permitted: the test skips.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

class ScratchMount {
 public:
  explicit ScratchMount(std::size_t bytes) {
    char pattern[] = "/tmp/tenslots-mount-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
      why_ = std::string("mkdtemp: ") + std::strerror(errno);
      return;
    }
    path_ = pattern;
    home_ = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (::geteuid() == 0) {
      if (::unshare(CLONE_NEWNS) != 0) {
        fail("unshare(CLONE_NEWNS)");
        return;
      }
    } else {
      ::close(home_);
      home_ = -1;  // a user namespace is not left again
      const uid_t uid = ::geteuid();
      const gid_t gid = ::getegid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        fail("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
        return;
      }
      if (!writeFile("/proc/self/setgroups", "deny") ||
          !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
        fail("the user namespace's id maps");
        return;
      }
    }
    inNamespace_ = true;
    // Nothing mounted here may reach the machine's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      fail("making the mounts private");
      return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tenslots-test", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      fail("mounting a tmpfs");
      return;
    }
    mounted_ = true;
  }

  ~ScratchMount() {
    makeWritable();
    release();
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    if (inNamespace_ && home_ >= 0) ::setns(home_, CLONE_NEWNS);
    if (home_ >= 0) ::close(home_);
    if (!path_.empty()) ::rmdir(path_.c_str());
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool ok() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return path_; }

  // Writes a file until the filesystem has no block left; false when it never ran out.
  bool fill() {
    const std::string filler = path_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::vector<char> block(4096, 'x');
    bool full = false;
    for (std::size_t size : {block.size(), std::size_t{1}}) {
      for (;;) {
        const ssize_t n = ::write(fd, block.data(), size);
        if (n > 0) continue;
        full = n < 0 && errno == ENOSPC;
        break;
      }
    }
    ::close(fd);
    return full;
  }
  // The space again.
  void release() {
    if (!path_.empty()) ::unlink((path_ + "/filler").c_str());
  }

  // A read-only view of the same filesystem mounted over the directory: files already
  // open for writing stay writable (as after a remount by the kernel, no new file can
  // be made there), every new open for writing fails with EROFS. A plain remount
  // would be refused while the store holds its file open.
  bool makeReadOnly() {
    if (::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    readOnly_ = true;
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
  }
  void makeWritable() {
    if (readOnly_ && ::umount2(path_.c_str(), MNT_DETACH) == 0) readOnly_ = false;
  }

 private:
  void fail(const char* what) { why_ = std::string(what) + ": " + std::strerror(errno); }

  static bool writeFile(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
  }

  std::string path_, why_;
  int home_ = -1;
  bool inNamespace_ = false, mounted_ = false, readOnly_ = false;
};
