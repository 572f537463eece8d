// The quick way common number formats take must write what the general path writes,
// and the analysis a format keeps between calls must never answer for another format.
#include "ReportTestSupport.h"
#include "report/engine/RP_Format.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using FormatQuickTest = ReportEngineTest;

const char* const kFormats[] = {
    "0",
    "0.00",
    "#,##0.00",
    "#,##0",
    "#,#",
    "0,000",
    "#.##",
    "0.0#",
    "00.000",
    ".00",
    "#",
    "0.",
    "0.00;(0.00)",
    "0.00;(0.00);'zero'",
    "0.00;;'zero'",
    "#,##0.00;-#,##0.00;\"-\"",
    ";;'none'",
    ";;",
    "0.00;",
    "'Total: '#,##0.00' EUR'",
    "'a;b'0.0",
    "0.00 %",
    "\"#\"0",
    "x0y0z.0w0v",
    "'unclosed 0.0",
    "abc",
    "0.0.0",
    "#.#.#",
    "0.000000000000000000",    // 18 decimals: the most the quick way takes
    "0.0000000000000000000",   // 19: the general path alone
    "#,##0.##################",
    "000000000000000000000000000000",
    "0.00E+00",  // scientific: the general path alone, between quick ones
    "#,##0.00E-0",
};

const double kValues[] = {
    0.0,
    -0.0,
    0.5,
    1.5,
    2.5,
    -2.5,
    0.125,
    -0.125,
    0.375,
    0.005,
    0.0049999999,
    -0.004,
    1.005,
    9.95,
    999.995,
    999.5,
    -999.5,
    1234.5,
    -1234567.891,
    0.1,
    1.0 / 3,
    2.0 / 3,
    1e-7,
    1e-300,
    5e-324,
    4503599627370495.5,  // the last half a double holds
    9007199254740993.0,
    123456789012345678.0,
    999999999999999872.0,  // the largest double below 1E18
    1e18,
    -1e18,
    1e300,
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
};

void ExpectSameAsGeneralPath(double value) {
  for (const char* format : kFormats) {
    const QString f = QString::fromUtf8(format);
    EXPECT_EQ(rpFormatFloat(f, value), rpFormatFloatByGeneralPath(f, value)) << format << " " << value;
  }
}

TEST_F(FormatQuickTest, GivesWhatTheGeneralPathGives) {
  for (double value : kValues) ExpectSameAsGeneralPath(value);
}

// Values that lie exactly half-way at some number of places (sums of powers of two),
// and values of every size, both signs.
TEST_F(FormatQuickTest, GivesWhatTheGeneralPathGivesOverManyValues) {
  std::mt19937_64 rng(42);
  for (int i = 0; i < 400; ++i) {
    const double dyadic = static_cast<double>(rng() % 2000001) / static_cast<double>(uint64_t{1} << (rng() % 12));
    const double anySize = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 140) - 110);
    const double sign = (i % 2 == 0) ? 1 : -1;
    ExpectSameAsGeneralPath(sign * dyadic);
    ExpectSameAsGeneralPath(-sign * anySize);
  }
}

TEST_F(FormatQuickTest, GivesWhatTheGeneralPathGivesWithOtherSeparators) {
  TrpFormatSettings german = PinnedFormatSettings();
  german.DecimalSeparator = u',';
  german.ThousandSeparator = u'.';
  const TrpContextScope germanScope(rpContextWith([&](TrpContext& c) { c.Formats = german; }));
  for (double value : {-1234567.891, 0.5, 999.995, 0.0}) ExpectSameAsGeneralPath(value);
  EXPECT_EQ(rpFormatFloat(QStringLiteral("#,##0.00"), 1234567.891), QStringLiteral("1.234.567,89"));
}

// More formats in turn than are kept, formats alike but for one character, and the
// separators changed between two uses of one format: each text is that of its own
// format, in every order.
TEST_F(FormatQuickTest, AFormatsKeptAnalysisAnswersForItAlone) {
  const struct {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"0.00", -1.5, "-1.50"},
      {"0.000", -1.5, "-1.500"},
      {"0.00;(0.00)", -1.5, "(1.50)"},
      {"0.00;(0.00);'zero'", 0.001, "zero"},
      {"0.00;(0.00);'nil'", 0.001, "nil"},
      {"0.00;;'zero'", -0.001, "zero"},
      {"#,##0.00", 1234.5, "1,234.50"},
      {"#,##0.0", 1234.5, "1,234.5"},
      {"##0.00", 1234.5, "1234.50"},
      {"0.00E+00", 1234.5, "1.23E+03"},
      {"0.00E-00", 1234.5, "1.23E03"},
      {"'Total: '0.00", 5, "Total: 5.00"},
      {"'Sum: '0.00", 5, "Sum: 5.00"},
      {"0.0#", 1.567, "1.57"},
      {"0.##", 1.5, "1.5"},
      {"000", 7, "007"},
  };
  const size_t n = std::size(cases);
  std::vector<size_t> order;
  for (size_t i = 0; i < n; ++i) order.push_back(i);
  for (size_t i = n; i-- > 0;) order.push_back(i);
  for (size_t i = 0; i < 3 * n; ++i) order.push_back((i * 7) % n);
  for (size_t i : order) {
    const auto& c = cases[i];
    EXPECT_EQ(rpFormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text)) << c.format;
  }
  // The separators are read at every call, not kept with the format.
  const QString format = QStringLiteral("#,##0.00");
  EXPECT_EQ(rpFormatFloat(format, 1234.5), QStringLiteral("1,234.50"));
  {
    TrpFormatSettings swiss = PinnedFormatSettings();
    swiss.ThousandSeparator = u'\'';
    const TrpContextScope scope(rpContextWith([&](TrpContext& c) { c.Formats = swiss; }));
    EXPECT_EQ(rpFormatFloat(format, 1234.5), QStringLiteral("1'234.50"));
  }
  EXPECT_EQ(rpFormatFloat(format, 1234.5), QStringLiteral("1,234.50"));
}

}  // namespace
