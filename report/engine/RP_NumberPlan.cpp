/*
 * Turns one section of a number format into a flat list of tokens, then lays out values by that
 * list without reading the format again. rpNumberPlan parses the section once. rpPlainDigits
 * splits a magnitude into a whole part and a fraction already rounded to the plan's decimals; the
 * sign is passed to the layout separately. rpLayoutPlain walks the tokens and writes the sign,
 * literals, integer digits with thousands separators, the point and the decimals into a string
 * whose length it counts in advance. Separators come from rpFormatSettings at layout time, not
 * from the plan.
 */
#include "report/engine/RP_NumberPlan.h"

#include "report/engine/RP_Context.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Indexed by the number of decimals, so decimals must lie between 0 and rpPlanMaxDecimals.
constexpr uint64_t kPowersOfTen[rpPlanMaxDecimals + 1] = {1ULL,
                                                          10ULL,
                                                          100ULL,
                                                          1000ULL,
                                                          10000ULL,
                                                          100000ULL,
                                                          1000000ULL,
                                                          10000000ULL,
                                                          100000000ULL,
                                                          1000000000ULL,
                                                          10000000000ULL,
                                                          100000000000ULL,
                                                          1000000000000ULL,
                                                          10000000000000ULL,
                                                          100000000000000ULL,
                                                          1000000000000000ULL,
                                                          10000000000000000ULL,
                                                          100000000000000000ULL,
                                                          1000000000000000000ULL};

}  // namespace

// For example, "#,##0.00" gives Leading, Place 0 to 3, Point, Decimal 0 and Decimal 1. The comma
// writes nothing; thousands comes from the caller.
TrpNumberPlan rpNumberPlan(const QString& section, int intPlaces, int minInt, int decimals, int minDecimals,
                           bool thousands) {
  using Kind = TrpNumberPlan::Kind;
  TrpNumberPlan plan;
  plan.intPlaces = intPlaces;
  plan.minInt = minInt;
  plan.decimals = decimals;
  plan.minDecimals = minDecimals;
  plan.thousands = thousands;
  // All literal text is appended to one shared string, and a token keeps only its start and
  // length. A literal that directly follows another lengthens the previous token instead of adding
  // a new one.
  auto literal = [&plan](QStringView text) {
    if (text.isEmpty()) return;
    const int first = static_cast<int>(plan.literals.size());
    plan.literals += text;
    if (!plan.tokens.empty() && plan.tokens.back().kind == Kind::Literal) {
      plan.tokens.back().count += static_cast<int>(text.size());
    } else {
      plan.tokens.push_back({Kind::Literal, first, static_cast<int>(text.size())});
    }
  };
  bool leading = false;
  bool decimal = false;
  int place = 0;
  int decimalPlace = 0;
  // The same reading as the general layout's, so both place the same characters.
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    // Quoted text is taken as it stands; a quote that is never closed runs to the end of the
    // section.
    if (c == u'\'' || c == u'"') {
      const qsizetype close = section.indexOf(c, i + 1);
      const qsizetype end = close < 0 ? section.size() : close;
      literal(QStringView(section).mid(i + 1, end - i - 1));
      i = end;
    } else if ((c == u'0' || c == u'#') && !decimal) {
      // Leading marks where integer digits beyond the section's places are written: before the
      // first place or point, or at the end when the section has neither.
      if (!leading) plan.tokens.push_back({Kind::Leading});
      leading = true;
      plan.tokens.push_back({Kind::Place, place++});
    } else if (c == u'.' && !decimal) {
      if (!leading) plan.tokens.push_back({Kind::Leading});
      leading = true;
      decimal = true;
      plan.point = true;
      plan.tokens.push_back({Kind::Point});
    } else if (c == u'.' || c == u',') {
      // Later points are not written; a comma only asks for thousands separators.
    } else if (c == u'0' || c == u'#') {
      plan.tokens.push_back({Kind::Decimal, decimalPlace++});
    } else {
      literal(QStringView(&c, 1));
    }
  }
  if (!leading) plan.tokens.push_back({Kind::Leading});
  return plan;
}

TrpPlainDigits rpPlainDigits(double magnitude, int decimals) {
  const double whole = std::floor(magnitude);
  const double fraction = magnitude - whole;  // exact: the fraction of a double is a double
  // The cast needs whole to be below 2^64.
  TrpPlainDigits digits{static_cast<uint64_t>(whole), 0};
  if (fraction == 0) return digits;
  // fraction = bits / 2^shift exactly; fraction * 10^decimals + 1/2, cut to an integer,
  // rounds the exact value with a half going up, in 128 bits that cannot overflow
  // (bits < 2^53, 10^18 < 2^60, and the half is below 2^126).
  const auto raw = std::bit_cast<uint64_t>(fraction);
  const int biased = static_cast<int>(raw >> 52);  // positive: no sign bit
  const uint64_t stored = raw & ((uint64_t{1} << 52) - 1);
  // A normal value is (2^52 + stored) * 2^(biased - 1075), a subnormal stored * 2^-1074.
  const uint64_t bits = biased == 0 ? stored : stored | (uint64_t{1} << 52);
  const int shift = biased == 0 ? 1074 : 1075 - biased;
  const uint64_t scale = kPowersOfTen[decimals];
  // A fraction is below 1, so shift is at least 53. From 127 on, scaled plus half stays below
  // 2^127, so the result would be 0, which the value already in place gives without shifting by
  // 128 or more.
  if (shift < 127) {
    const unsigned __int128 scaled = static_cast<unsigned __int128>(bits) * scale;
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    digits.fraction = static_cast<uint64_t>((scaled + half) >> shift);
  }
  // Rounding can reach a whole unit: 2.5 with no decimals gives fraction 1, equal to scale, so the
  // result becomes whole 3, fraction 0.
  if (digits.fraction == scale) {
    digits.fraction = 0;
    ++digits.whole;
  }
  return digits;
}

QString rpLayoutPlain(const TrpNumberPlan& plan, const TrpPlainDigits& digits, bool minus) {
  using Kind = TrpNumberPlan::Kind;
  // The integer digits without leading zeros, then as many zeros in front as the section
  // always shows.
  constexpr int kRoom = 20 + rpPlanMaxShownZeros;
  // Filled from the right, with room for the 20 digits of a 64-bit value plus the zeros the plan
  // may ask for. A whole part of 0 writes no digit unless minInt asks for zeros.
  char intDigits[kRoom];
  int intCount = 0;
  for (uint64_t w = digits.whole; w != 0; w /= 10) intDigits[kRoom - 1 - intCount++] = static_cast<char>('0' + w % 10);
  while (intCount < plan.minInt) intDigits[kRoom - 1 - intCount++] = '0';
  const char* intText = intDigits + kRoom - intCount;
  // The decimals, trailing zeros dropped down to those always shown.
  char decimalDigits[rpPlanMaxDecimals];
  uint64_t f = digits.fraction;
  // digits.fraction must have been rounded to plan.decimals. A shorter fraction gets its leading
  // zeros here.
  for (int k = plan.decimals; k-- > 0; f /= 10) decimalDigits[k] = static_cast<char>('0' + f % 10);
  int decimalCount = plan.decimals;
  while (decimalCount > plan.minDecimals && decimalDigits[decimalCount - 1] == '0') --decimalCount;

  const TrpFormatSettings& fs = rpFormatSettings();
  const char16_t thousand = fs.ThousandSeparator.unicode();
  // extra digits have no place in the section and go at the Leading token; missing places have no
  // digit and write nothing.
  const int extra = std::max(0, intCount - plan.intPlaces);
  const int missing = std::max(0, plan.intPlaces - intCount);
  // Every integer digit is written once, each decimal shown once, a separator after
  // every third digit from the right but the last, the point when decimals follow it.
  const int separators = plan.thousands && intCount > 0 ? (intCount - 1) / 3 : 0;
  const bool point = plan.point && decimalCount > 0;
  const qsizetype length =
      plan.literals.size() + (minus ? 1 : 0) + intCount + separators + (point ? 1 : 0) + decimalCount;
  // With the length known in advance the string is filled in place, and the assertion at the end
  // checks that the tokens wrote exactly that many characters.
  QString out(length, Qt::Uninitialized);
  char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
  char16_t* p = begin;
  if (minus) *p++ = u'-';
  auto emitInt = [&](int index) {
    *p++ = static_cast<char16_t>(intText[index]);
    const int remaining = intCount - index - 1;
    // A separator follows a digit when a multiple of three digits remains to its right.
    if (plan.thousands && remaining > 0 && remaining % 3 == 0) *p++ = thousand;
  };
  const char16_t* literals = reinterpret_cast<const char16_t*>(plan.literals.constData());
  for (const TrpNumberPlan::Token& t : plan.tokens) {
    switch (t.kind) {
      case Kind::Literal: p = std::copy_n(literals + t.first, t.count, p); break;
      case Kind::Leading:
        for (int k = 0; k < extra; ++k) emitInt(k);
        break;
      case Kind::Place:
        // With "#,##0.00", thousands on and ',' and '.' as separators, 1234567.5 gives extra 3:
        // Leading writes "1,23", the places write "4,567", and the result is "1,234,567.50". The
        // value 5 gives missing 3, so only Place 3 writes, and the result is "5.00".
        if (t.first >= missing) emitInt(t.first - missing + extra);
        break;
      case Kind::Point:
        if (decimalCount > 0) *p++ = fs.DecimalSeparator.unicode();
        break;
      case Kind::Decimal:
        if (t.first < decimalCount) *p++ = static_cast<char16_t>(decimalDigits[t.first]);
        break;
    }
  }
  Q_ASSERT(p == begin + length);
  return out;
}
