#pragma once
// What a benchmark behind a goal prints: the load average of the run, each side's median
// and range over its rounds, and last the goal's figure and the ratio to it.
#include "BenchTiming.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

// The 1, 5 and 15 minute load averages.
inline QString LoadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
  return QString::fromLatin1(file.readLine()).section(QLatin1Char(' '), 0, 2);
}

inline void PrintLoadAverage() { std::printf("load average: %s\n", qPrintable(LoadAverage())); }

// "median m ms (lo..hi, k rounds)".
inline QString MedianAndRange(const std::vector<double>& values) {
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  return QStringLiteral("median %1 ms (%2..%3, %4 rounds)")
      .arg(Median(values), 0, 'f', 3)
      .arg(*lo, 0, 'f', 3)
      .arg(*hi, 0, 'f', 3)
      .arg(values.size());
}
