// The task store against plain reads and writes of the same bytes, at 10k, 100k and 1M
// tasks where the figure stands behind a goal.
//
// Load (printed last, the figures the goals are set on): opening todo.tbl into a store
// beside reading the same file raw into one buffer the process holds, the sides alternated
// round by round in a warm heap and a warm page cache, as a running program loads;
// wall time and the CPU time of every thread of the process (getrusage) for each, the
// median and range of the rounds, the load average, and the goal (CPU within 2x the
// raw read) with the ratio to it. Then the memory a loaded store holds: the growth of
// the heap in use (glibc's mallinfo2: uordblks + hblkhd, so blocks taken straight from
// the system count too, and the blocks mapped on large pages) while the store lives, against the file's size (goal 1.5x).
//
// Before those, through Google Benchmark: saving against a synced raw write (a save
// flushes its file to disk; CPU beside wall time), the quick-filter tab builders, and
// deleting a selection of tasks against the plain vector it replaced.
//
// Last, what a start pays: the load in a process of its own (fresh memory, as at the
// program's start) beside a raw read of the file in a process of its own, alternated,
// with the goal of 3x the raw read; and beside that the raw read into a buffer this
// process already holds (no page faults), with the ratio of the fresh load to it.
//
// Arguments: "--rounds=N" (at least five; default 7) and the sizes to load, e.g.
// "100000"; Google Benchmark's own flags (--benchmark_filter=NONE runs only the loads).
#include "RawBaseline.h"
#include "platform/LargePageBlock.h"
#include "RealisticTasks.h"
#include "SideBySide.h"
#include "core/BTodo.h"
#include "platform/ProcessHeap.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <malloc.h>
#include <map>
#include <random>
#include <sys/resource.h>

namespace {

std::unique_ptr<TTdTodoHandler> MakeStore(const QString& fileName, int count) {
  std::mt19937 rng(42);
  auto store = std::make_unique<TTdTodoHandler>(fileName);
  AddRealisticTasks(*store, count, rng, false);
  return store;
}

struct Fixture {
  QTemporaryDir dir;
  QString file;
  qsizetype size = 0;
};

Fixture& FixtureFor(int count) {
  static std::map<int, std::unique_ptr<Fixture>> fixtures;
  auto& f = fixtures[count];
  if (!f) {
    f = std::make_unique<Fixture>();
    f->file = f->dir.filePath(QStringLiteral("todo.tbl"));
    auto store = MakeStore(f->file, count);
    store->Save();
    f->size = QFile(f->file).size();
  }
  return *f;
}

void SetBytes(benchmark::State& state, const Fixture& f) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.size);
  state.counters["file_MB"] = f.size / 1e6;
}

void RawWrite(benchmark::State& state, bool sync) {
  Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
  const QByteArray name = QFile::encodeName(f.dir.filePath(QStringLiteral("raw.tbl")));
  const QByteArray bytes = ReadFilesRaw({f.file}).value(0);
  for (auto _ : state) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())));
    if (sync) ::fsync(fd);
    ::close(fd);
  }
  SetBytes(state, f);
}

void BM_RawWrite(benchmark::State& state) { RawWrite(state, false); }
void BM_RawWriteSynced(benchmark::State& state) { RawWrite(state, true); }

// Save writes safely: temporary file, fsync, safety copy, rename, folder sync.
void BM_Save(benchmark::State& state) {
  Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
  TTdTodoHandler store(f.file);
  store.Load();
  for (auto _ : state) {
    store.SetModified(true);
    store.Save();
  }
  SetBytes(state, f);
}

void BM_SaveToBytes(benchmark::State& state) {
  Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
  TTdTodoHandler store(f.file);
  store.Load();
  for (auto _ : state) benchmark::DoNotOptimize(store.SaveToBytes());
  SetBytes(state, f);
}

// Every tab list the main window builds, with counts.
void BM_TabLists(benchmark::State& state) {
  Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
  TTdTodoHandler store(f.file);
  store.Load();
  TStringList categories;
  for (int i = 0; i < 12; ++i) categories.append({QStringLiteral("Category %1").arg(i), i});
  for (auto _ : state) {
    TStringList status, priority, cats = categories, days, weeks, months, years;
    store.AddStatusItems(status, true, true, false);
    store.AddPriorityItems(priority, true, true, true);
    store.AppendCategoryCounts(cats, true);
    store.FillDayGroups(days);
    store.AppendDayGroupCounts(days, true);
    store.FillWeekGroups(weeks);
    store.AppendWeekGroupCounts(weeks, true);
    store.FillMonthGroups(months);
    store.RemoveEmptyMonthGroups(months, true);
    store.FillYearGroups(years);
    store.AppendYearGroupCounts(years, true);
    benchmark::DoNotOptimize(years.size());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Deleting a selection of k tasks (range 1) spread over a store of n (range 0), one
// Delete each as the main window does, undo copies included. The store is as loaded
// (no gaps) before each selection; putting tasks back is not timed.
void BM_DeleteSelection(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), k = static_cast<int>(state.range(1));
  auto store = MakeStore(QStringLiteral("/bench/todo.tbl"), n);
  std::mt19937 rng(7);
  std::vector<TTdTodo*> selection;
  for (auto _ : state) {
    state.PauseTiming();
    store->Todos().Compact();
    selection.clear();
    for (int i = 0; i < k; ++i) selection.push_back(store->GetTodo(static_cast<int>(rng() % static_cast<unsigned>(n))));
    std::sort(selection.begin(), selection.end());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    state.ResumeTiming();
    for (TTdTodo* task : selection) store->Delete(task);
    state.PauseTiming();
    while (store->TaskCount() < n) store->AddTodo();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * k);
}

// The same selection taken out of a plain vector the way the list did before it left
// gaps: a linear search for the task and an erase that moves every later one.
void BM_DeleteSelectionFromVector(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), k = static_cast<int>(state.range(1));
  std::vector<std::unique_ptr<TTdTodo>> items;
  for (int i = 0; i < n; ++i) items.push_back(std::make_unique<TTdTodo>(38000.0));
  std::mt19937 rng(7);
  std::vector<TTdTodo*> selection;
  std::deque<TTdTodo> undo;
  for (auto _ : state) {
    state.PauseTiming();
    selection.clear();
    for (int i = 0; i < k; ++i) selection.push_back(items[rng() % static_cast<unsigned>(n)].get());
    std::sort(selection.begin(), selection.end());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    state.ResumeTiming();
    for (TTdTodo* task : selection) {
      const auto at = std::find_if(items.begin(), items.end(), [task](const auto& item) { return item.get() == task; });
      undo.push_back(*task);
      if (undo.size() > 10) undo.pop_front();
      items.erase(at);
    }
    state.PauseTiming();
    while (static_cast<int>(items.size()) < n) items.push_back(std::make_unique<TTdTodo>(38000.0));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * k);
}

#define SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_RawWrite) SIZES;
BENCHMARK(BM_RawWriteSynced) SIZES->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_Save) SIZES->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_SaveToBytes) SIZES;
BENCHMARK(BM_TabLists) SIZES;
BENCHMARK(BM_DeleteSelection)
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 1000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSelectionFromVector)
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 1000}})
    ->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------
// Load beside a raw read, and the memory a loaded store holds

double ProcessCpuMs() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct TCost {
  double wallMs, cpuMs;
};

// Times build() alone: what it built is freed after the clocks are read.
template <typename Build>
TCost TimeBuild(Build build) {
  const double cpuBefore = ProcessCpuMs();
  QElapsedTimer timer;
  timer.start();
  auto built = build();
  const TCost cost{timer.nsecsElapsed() / 1e6, ProcessCpuMs() - cpuBefore};
  benchmark::DoNotOptimize(built);
  return cost;
}

std::unique_ptr<TTdTodoHandler> LoadStore(const QString& file) {
  auto store = std::make_unique<TTdTodoHandler>(file);
  store->Load();
  return store;
}

// The raw side in warm memory too: the file read whole into a buffer the process already
// holds. A fresh buffer of a large file comes straight from the system (glibc maps
// anything over 32 MB anew), and its page faults, not the read, would be the figure.
qsizetype ReadInto(const QString& file, QByteArray& buffer) {
  const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  qsizetype done = 0;
  while (done < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + done, static_cast<size_t>(buffer.size() - done));
    if (n <= 0) break;
    done += n;
  }
  ::close(fd);
  return done;
}

size_t HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd + TLargePageBlock::MappedBytes();
}

struct TLoadFigures {
  int size;
  qsizetype fileBytes;
  TSides wall, cpu;
  double heapBytes;
};

TLoadFigures MeasureLoad(int size, int rounds) {
  const Fixture& f = FixtureFor(size);
  UseMemory(Memory::Warm);
  // One untimed round of each lets the heap grow to what a load needs.
  TimeBuild([&] { return LoadStore(f.file); });
  QByteArray buffer(f.size, '\0');
  TimeBuild([&] { return ReadInto(f.file, buffer); });
  std::vector<double> oursWall, oursCpu, rawWall, rawCpu;
  const auto ours = [&] {
    const TCost c = TimeBuild([&] { return LoadStore(f.file); });
    oursWall.push_back(c.wallMs);
    oursCpu.push_back(c.cpuMs);
  };
  const auto raw = [&] {
    const TCost c = TimeBuild([&] { return ReadInto(f.file, buffer); });
    rawWall.push_back(c.wallMs);
    rawCpu.push_back(c.cpuMs);
  };
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      ours();
      raw();
    } else {
      raw();
      ours();
    }
  }
  ::malloc_trim(0);
  const size_t before = HeapInUse();
  const auto kept = LoadStore(f.file);
  const double heapBytes = static_cast<double>(HeapInUse()) - static_cast<double>(before);
  return {size, f.size, {Spread(oursWall), Spread(rawWall)}, {Spread(oursCpu), Spread(rawCpu)}, heapBytes};
}

void PrintLoad(const TLoadFigures& l) {
  std::printf("%-14s %8d  file %.1f MB", "load wall", l.size, l.fileBytes / 1e6);
  PrintSpread("ours", l.wall.ours);
  PrintSpread("raw", l.wall.peer);
  std::printf("  ours/raw %.2fx  load %s\n", l.wall.ours.median / l.wall.peer.median, LoadAverage().c_str());
  // The goal is on the CPU time: twice the raw read's.
  PrintSides("load cpu", l.size, l.cpu, "raw", "2x raw read", 2 * l.cpu.peer.median);
}

void PrintMemory(const TLoadFigures& l) {
  const double ratio = l.heapBytes / static_cast<double>(l.fileBytes);
  std::printf("%-14s %8d  heap in use after load (mallinfo2) %.1f MB  file %.1f MB  heap/file %.2fx  load %s  "
              "goal 1.5x file: ours/goal %.2fx\n",
              "memory", l.size, l.heapBytes / 1e6, l.fileBytes / 1e6, ratio, LoadAverage().c_str(), ratio / 1.5);
  std::fflush(stdout);
}

// ---- In a fresh process, as at the program's start --------------------------------
// A child process of this program, started for one load of the file ("--load-once=")
// or one raw read of it ("--read-once="), prints the milliseconds (wall) of that alone:
// the store lands in memory new to the process, as at a start, and pays its page faults,
// and so does the raw read's buffer. The heap is set as the program sets it.

int ChildMain(const QByteArray& mode, const QString& file) {
  KeepLargeFreedBlocksForReuse();
  QElapsedTimer timer;
  timer.start();
  qsizetype kept = 0;
  if (mode == "--load-once") {
    const auto store = LoadStore(file);
    kept = store->TaskCount();
    std::printf("%.3f %lld\n", timer.nsecsElapsed() / 1e6, static_cast<long long>(kept));
  } else {
    QByteArray buffer(QFile(file).size(), Qt::Uninitialized);
    kept = ReadInto(file, buffer);
    std::printf("%.3f %lld\n", timer.nsecsElapsed() / 1e6, static_cast<long long>(kept));
  }
  return 0;
}

// Runs this program once in the given mode on the file; the time it printed, or -1.
double TimeChild(const char* self, const char* mode, const QString& file) {
  const QByteArray command = QByteArray("'") + self + "' " + mode + "='" + QFile::encodeName(file) + "'";
  FILE* child = ::popen(command.constData(), "r");
  if (!child) return -1;
  double ms = -1;
  if (std::fscanf(child, "%lf", &ms) != 1) ms = -1;
  ::pclose(child);
  return ms;
}

void PrintFreshLoads(const char* self, const std::vector<int>& sizes, int rounds) {
  std::printf("\nLoad of todo.tbl in a fresh process beside a raw read of it in one, warm page cache, %d rounds "
              "alternated (after one of each not counted)\n",
              rounds);
  for (int size : sizes) {
    const Fixture& f = FixtureFor(size);
    TimeChild(self, "--load-once", f.file);
    TimeChild(self, "--read-once", f.file);
    // The raw read into a buffer this process holds already, between the rounds: the
    // read alone, without the page faults of fresh memory.
    QByteArray buffer(f.size, '\0');
    std::vector<double> warmRaw;
    const TSides sides = Alternate(
        rounds, [&] { return TimeChild(self, "--load-once", f.file); },
        [&] {
          warmRaw.push_back(TimeBuild([&] { return ReadInto(f.file, buffer); }).wallMs);
          return TimeChild(self, "--read-once", f.file);
        });
    PrintSides("fresh load", size, sides, "raw", "3x raw read", 3 * sides.peer.median);
    const TSpread warm = Spread(warmRaw);
    std::printf("%-14s %8d", "warm raw read", size);
    PrintSpread("raw", warm);
    std::printf("  fresh load/warm raw read %.2fx  load %s\n", sides.ours.median / warm.median, LoadAverage().c_str());
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    for (const char* mode : {"--load-once=", "--read-once="})
      if (arg.startsWith(mode)) return ChildMain(arg.left(arg.indexOf('=')), QFile::decodeName(arg.mid(arg.indexOf('=') + 1)));
  }
  // Our arguments first; Google Benchmark is given the rest.
  std::vector<char*> rest{argv[0]};
  std::vector<char*> ours{argv[0]};
  for (int i = 1; i < argc; ++i)
    (std::strncmp(argv[i], "--benchmark", 11) == 0 ? rest : ours).push_back(argv[i]);
  const TBenchArguments args = ParseBenchArguments(static_cast<int>(ours.size()), ours.data(), 7, {10000, 100000, 1000000});
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  RatioReporter reporter("BM_RawWriteSynced", {"BM_Save"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();

  std::printf("\nLoad of todo.tbl beside a raw read of it, warm heap and page cache, %d rounds alternated; "
              "median (range)\n",
              args.rounds);
  std::vector<TLoadFigures> figures;
  for (int size : args.sizes) {
    figures.push_back(MeasureLoad(size, args.rounds));
    PrintLoad(figures.back());
  }
  std::printf("\nMemory a loaded store holds, against its file\n");
  for (const TLoadFigures& l : figures) PrintMemory(l);
  PrintFreshLoads(argv[0], args.sizes, args.rounds);
  return 0;
}
