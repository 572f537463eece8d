// Another process taking a folder's lock, for the tests of that lock.
//
//   folder_lock_helper <folder> [--no-descriptors-left]
//
// Prints the lock's state ("held", "held by other", "unavailable", "out of descriptors",
// "blocked"), flushed at once; holding the lock it then waits until its standard input
// ends. With --no-descriptors-left it first opens files until it can open no more.
#include "platform/FolderLock.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (argc > 2 && std::strcmp(argv[2], "--no-descriptors-left") == 0) {
    // A low limit first: the process may have been given a very high one.
    const rlimit low{64, 64};
    if (::setrlimit(RLIMIT_NOFILE, &low) != 0) return 3;
    while (::open("/dev/null", O_RDONLY) >= 0) {
    }
  }
  const FolderLock lock(QString::fromLocal8Bit(argv[1]));
  switch (lock.GetState()) {
    case FolderLock::State::Held:
      std::puts("held");
      break;
    case FolderLock::State::HeldByOther:
      std::puts("held by other");
      break;
    case FolderLock::State::Unavailable:
      std::puts("unavailable");
      break;
    case FolderLock::State::OutOfDescriptors:
      std::puts("out of descriptors");
      break;
    case FolderLock::State::Blocked:
      std::puts("blocked");
      break;
  }
  std::fflush(stdout);
  if (lock.GetState() == FolderLock::State::Held) {
    while (std::getchar() != EOF) {
    }
  }
  return 0;
}
