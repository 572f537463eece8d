// Typical report expressions evaluated 1k, 100k and 1M times in a row, as a data band
// evaluates them once per record: a field times a field plus a constant, a condition
// with AND, and a text joined with FORMATFLOAT. Each is measured compiled once and
// evaluated every time (a script line, a band condition), and compiled at every
// evaluation (a memo field). The figure is millions of evaluations per second of wall
// time; it should not fall as the count grows. The same over the thread's CPU time is
// printed beside it: on a shared machine the wall time also holds the turns other
// programs took. Every case runs once per round, the cases in turn, so a busy stretch of
// the machine falls on all of them alike.
//
// Arguments: --rounds=N (at least five, default 9), --expression=K (0 to 2: that one
// alone, for a profile), --once (the compiled-once cases alone) and the counts to run.
// Goal: the FORMATFLOAT expression, compiled once, at 5 M evaluations per second.
#include "SideBySide.h"

#include "report/engine/RP_BuildContext.h"
#include "report/engine/RP_Format.h"
#include "report/engine/RP_Globals.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr double kGoalPerSecond = 5e6;

const char* const kExpressions[] = {
    "[Qty] * [Price] + 10",
    "([Qty] > 5) and ([Price] < 100)",
    "'Total: ' + FORMATFLOAT('#,##0.00', [Qty] * [Price])",
};
constexpr int kFormatFloat = 2;

// A build context's parser with two fields that change with every record.
TrpParser& ParserWithFields(const int64_t& record) {
  rpResetGlobals();
  static std::unique_ptr<TrpBuildContext> context;
  context = std::make_unique<TrpBuildContext>();
  TrpParser& parser = context->Parser();
  const QString qty = QStringLiteral("Qty");
  parser.OnGetValue = [&record, qty](const QString& name, TrpValue& value) {
    if (name == qty) {
      value = TrpValue(record % 11);
    } else {
      value = TrpValue(static_cast<double>(record % 97) + 0.5);
    }
  };
  parser.OnFunction = [](const QString& name, const QString& p1, const QString& p2, const QString& p3,
                         TrpValue& value) { context->DefaultFunction(name, p1, p2, p3, value); };
  return parser;
}

struct Case {
  int expression;
  bool compileEach;
  int count;
  std::vector<double> perSecond, perCpuSecond;
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One round of a case: `count` records, each evaluating the expression once.
void Round(Case& c) {
  int64_t record = 0;
  TrpParser& parser = ParserWithFields(record);
  const QString source = QString::fromLatin1(kExpressions[c.expression]);
  const QString rpn = TrpParser::CompileExpression(source);
  parser.EvaluateRPN(rpn);  // the first evaluation decodes; records are timed from the second
  volatile qsizetype sink = 0;
  const double cpuStart = ThreadCpuMs();
  const double ms = Ms([&] {
    for (record = 0; record < c.count; ++record) {
      const TrpValue value = parser.EvaluateRPN(c.compileEach ? TrpParser::CompileExpression(source) : rpn);
      sink = sink + static_cast<qsizetype>(value.Kind());
    }
  });
  const double cpuMs = ThreadCpuMs() - cpuStart;
  rpResetGlobals();
  c.perSecond.push_back(c.count / ms / 1e3);
  c.perCpuSecond.push_back(c.count / cpuMs / 1e3);
}

void PrintCase(const Case& c) {
  const TSpread s = Spread(c.perSecond);
  const TSpread cpu = Spread(c.perCpuSecond);
  std::printf("%-54s %-13s %8d  median %6.3f M/s (%.3f..%.3f, %zu rounds); CPU time %6.3f M/s (%.3f..%.3f)\n",
              kExpressions[c.expression], c.compileEach ? "compiled each" : "compiled once", c.count, s.median, s.low,
              s.high, c.perSecond.size(), cpu.median, cpu.low, cpu.high);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const TBenchArguments args = ParseBenchArguments(argc, argv, 9, {1000, 100000, 1000000});
  // United States formats, as for every benchmark of the program.
  const TrpContextScope formats(
      TrpContext{rpFormatSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates)), nullptr, {}});
  int only = -1;
  bool onceOnly = false;
  for (int i = 1; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    if (arg.startsWith(QStringLiteral("--expression="))) only = arg.mid(13).toInt();
    if (arg == QStringLiteral("--once")) onceOnly = true;
  }
  std::vector<Case> cases;
  for (int expression = 0; expression < 3; ++expression) {
    if (only >= 0 && expression != only) continue;
    for (bool compileEach : {false, true}) {
      if (onceOnly && compileEach) continue;
      for (int count : args.sizes) cases.push_back({expression, compileEach, count, {}, {}});
    }
  }
  std::printf("load average at start: %s\n", LoadAverage().c_str());
  for (int round = 0; round < args.rounds; ++round) {
    for (Case& c : cases) Round(c);
  }
  for (const Case& c : cases) PrintCase(c);
  // The goal's case: the largest count of the FORMATFLOAT expression compiled once.
  const Case* goal = nullptr;
  for (const Case& c : cases) {
    if (c.expression == kFormatFloat && !c.compileEach && (!goal || c.count > goal->count)) goal = &c;
  }
  if (!goal) return 0;
  const TSpread s = Spread(goal->perSecond);
  const TSpread cpu = Spread(goal->perCpuSecond);
  std::printf("load average at end: %s\n", LoadAverage().c_str());
  std::printf("goal: %s, compiled once, %d records: median %.3f M/s (%.3f..%.3f), CPU time %.3f M/s; "
              "goal %.1f M/s: ours/goal %.2fx\n",
              kExpressions[kFormatFloat], goal->count, s.median, s.low, s.high, cpu.median, kGoalPerSecond / 1e6,
              s.median * 1e6 / kGoalPerSecond);
  return 0;
}
