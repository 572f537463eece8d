// Another process taking a folder's lock, for the tests of that lock.
//
//   folder_lock_helper <folder>
//
// Prints the lock's state ("held", "held by other", "unavailable"), flushed at once;
// holding the lock it then waits until its standard input ends.
#include "platform/FolderLock.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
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
  }
  std::fflush(stdout);
  if (lock.GetState() == FolderLock::State::Held) {
    while (std::getchar() != EOF) {
    }
  }
  return 0;
}
