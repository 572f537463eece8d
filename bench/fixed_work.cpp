// The same few milliseconds of work every time (scattered reads and copies over a few
// megabytes, as an action at 100,000 tasks does), timed by the thread's CPU clock, each round after
// the thread slept as long as the program idles before each action timed. Printed beside
// the program's figures it shows what the machine itself adds: on a shared virtual
// machine the same work, started after an idle spell, can take many times its median.
//
//   fixed_work [rounds] [idle ms]    one line per round: the CPU time in microseconds
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

namespace {

std::int64_t ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const int idleMs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 0;
  // Reads scattered over as much memory as the nodes and tasks of a long list take, and
  // copies of a few megabytes: memory, more than arithmetic, is what an action waits for.
  std::mt19937 random(42);
  std::vector<std::uint32_t> pool(std::size_t{4} << 20);
  for (std::uint32_t& value : pool) value = random();
  std::vector<std::uint32_t> places(300'000);
  for (std::uint32_t& place : places) place = random() % pool.size();
  std::vector<char> from(2 << 20, 1), to(from.size());
  std::uint64_t sum = 0;
  const auto work = [&] {
    for (const std::uint32_t place : places) sum += pool[place];
    for (int copy = 0; copy < 4; ++copy) {
      std::memcpy(to.data(), from.data(), from.size());
      from[static_cast<std::size_t>(copy)] = to[static_cast<std::size_t>(copy) + 1];
    }
  };
  work();  // the pages are faulted in before any round is timed
  for (int round = 0; round < rounds; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    const std::int64_t start = ThreadCpuNs();
    work();
    std::printf("%lld\n", static_cast<long long>((ThreadCpuNs() - start) / 1000));
  }
  return sum == 0 && to[0] == 0 ? 1 : 0;  // keeps the work from being left out
}
