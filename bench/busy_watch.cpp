// Watches one thread (the window's) and prints, when told to stop (SIGTERM or SIGINT),
// the longest stretch in which it ran without a break, in microseconds: how long the
// event loop was held at a time. Reads the thread's state from /proc every millisecond:
// running or waiting for a processor counts as busy, asleep (waiting for events) as not,
// and consecutive busy readings make one stretch. (Its CPU time would not do: the
// kernel adds it up in ticks of several milliseconds.)
//
//   busy_watch <pid> [tid]    (tid: the process's main thread by default)
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

volatile std::sig_atomic_t stopped = 0;

void Stop(int) { stopped = 1; }

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Whether the thread is running or ready to run ('R'), from its stat; -1 once gone.
int Busy(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return -1;
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  if (!read) return -1;
  // "tid (name) S ...": the name may hold blanks and brackets, the state follows the last.
  const char* close = std::strrchr(line, ')');
  if (!close || close[1] != ' ') return -1;
  return close[2] == 'R' || close[2] == 'D' ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: busy_watch <pid> [tid]\n");
    return 2;
  }
  const std::string tid = argc > 2 ? argv[2] : argv[1];
  const std::string path = std::string("/proc/") + argv[1] + "/task/" + tid + "/stat";
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);
  std::int64_t lastAt = NowNs(), stretch = 0, longest = 0;
  const timespec tick{0, 1'000'000};
  while (!stopped) {
    nanosleep(&tick, nullptr);
    const int busy = Busy(path);
    const std::int64_t at = NowNs();
    if (busy < 0) break;
    if (busy) {
      stretch += at - lastAt;
      if (stretch > longest) longest = stretch;
    } else {
      stretch = 0;
    }
    lastAt = at;
  }
  std::printf("%lld\n", static_cast<long long>(longest / 1000));
  return 0;
}
