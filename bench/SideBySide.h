#pragma once
// Two sides of a comparison timed in one run: round by round, the side that goes first
// alternating, so that a busy stretch of the machine or a warmed cache falls on both
// alike. Each side's median, 95th percentile and maximum are printed with the load average at the time,
// and the goal's figure and the ratio to it come last on the line.
#include "BenchTiming.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The two sides of a round, ours first in even rounds and the peer first in odd ones.
inline void InTurn(int round, const std::function<void()>& ours, const std::function<void()>& peer) {
  if (round % 2 == 0) {
    ours();
    peer();
  } else {
    peer();
    ours();
  }
}

// "--rounds=N" (at least five) and the list sizes the command line names, else the
// defaults given.
struct TBenchArguments {
  int rounds;
  std::vector<int> sizes;
};

inline TBenchArguments ParseBenchArguments(int argc, char** argv, int rounds, std::vector<int> sizes) {
  std::vector<int> named;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg.startsWith(QStringLiteral("--rounds=")))
      rounds = std::max(5, arg.mid(9).toInt());
    else if (arg.toInt() > 0)
      named.push_back(arg.toInt());
  }
  return {rounds, named.empty() ? std::move(sizes) : std::move(named)};
}

// The median, the 95th percentile (nearest rank) and the extremes: a start that is quick
// as a rule but slow one time in twenty shows in the p95, not in the median.
struct TSpread {
  double median = 0, low = 0, high = 0, p95 = 0;
};

inline double Percentile95(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t rank = (values.size() * 95 + 99) / 100;  // nearest rank, 1-based
  return values[std::max<size_t>(rank, 1) - 1];
}

inline TSpread Spread(const std::vector<double>& values) {
  if (values.empty()) return {};
  return {Median(values), *std::min_element(values.begin(), values.end()),
          *std::max_element(values.begin(), values.end()), Percentile95(values)};
}

// The first three fields of /proc/loadavg: a figure taken on a busy machine says so.
inline std::string LoadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return "?";
  const QList<QByteArray> fields = file.readAll().split(' ');
  std::string text;
  for (int i = 0; i < 3 && i < fields.size(); ++i) text += (i ? " " : "") + fields[i].toStdString();
  return text;
}

struct TSides {
  TSpread ours, peer;
};

// Rounds of both sides, ours first in even rounds and the peer first in odd ones. Each
// step returns its own time in ms (it prepares untimed, then times what it measures).
inline TSides Alternate(int rounds, const std::function<double()>& ours, const std::function<double()>& peer) {
  std::vector<double> a, b;
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      a.push_back(ours());
      b.push_back(peer());
    } else {
      b.push_back(peer());
      a.push_back(ours());
    }
  }
  return {Spread(a), Spread(b)};
}

// "name median m p95 p max x ms".
inline void PrintSpread(const char* name, const TSpread& s) {
  std::printf("  %s median %.3f p95 %.3f max %.3f ms", name, s.median, s.p95, s.high);
}

// One line: what, the size, both sides, the load, then the goal and ours over it.
inline void PrintSides(const char* what, int size, const TSides& sides, const char* peerName, const char* goalText,
                       double goalMs) {
  std::printf("%-14s %8d", what, size);
  PrintSpread("ours", sides.ours);
  PrintSpread(peerName, sides.peer);
  std::printf("  ours/%s %.2fx  load %s  goal %s: ours/goal %.2fx\n", peerName,
              sides.peer.median > 0 ? sides.ours.median / sides.peer.median : 0.0, LoadAverage().c_str(), goalText,
              goalMs > 0 ? sides.ours.median / goalMs : 0.0);
  std::fflush(stdout);
}

// A figure of ours alone (no peer stands beside it), with its goal when it has one.
inline void PrintOurs(const char* what, int size, const TSpread& ours, const char* goalText, double goalMs) {
  std::printf("%-14s %8d", what, size);
  PrintSpread("ours", ours);
  std::printf("  load %s", LoadAverage().c_str());
  if (goalMs > 0) std::printf("  goal %s: ours/goal %.2fx", goalText, ours.median / goalMs);
  std::printf("\n");
  std::fflush(stdout);
}
