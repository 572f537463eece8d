/*
 * Tells how many descriptors remain by counting the entries of /proc/self/fd against the soft
 * open-file limit; an unlimited limit answers LONG_MAX without listing.
 */
#include "platform/Descriptors.h"

#include <climits>
#include <dirent.h>
#include <sys/resource.h>

long FreeDescriptors() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur == RLIM_INFINITY) return LONG_MAX;
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return 0;
  long open = -1;  // the listing's own descriptor
  while (::readdir(folder) != nullptr) ++open;
  ::closedir(folder);
  open -= 2;  // "." and ".."
  return static_cast<long>(limit.rlim_cur) - open;
}
