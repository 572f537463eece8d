#pragma once
// What a benchmark behind a goal prints: the load average of the run, each side's median,
// 95th percentile and maximum over its rounds, and last the goal's figure and the ratio
// to it.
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

// "median m p95 p max x ms (k rounds)": the 95th percentile by nearest rank.
inline QString MedianAndRange(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t rank = std::max<size_t>((values.size() * 95 + 99) / 100, 1);
  return QStringLiteral("median %1 p95 %2 max %3 ms (%4 rounds)")
      .arg(Median(values), 0, 'f', 3)
      .arg(values[rank - 1], 0, 'f', 3)
      .arg(values.back(), 0, 'f', 3)
      .arg(values.size());
}
