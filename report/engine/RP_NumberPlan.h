#pragma once
// The quick way through a number format section for what reports print record after
// record: fixed notation, at most 18 decimals and 40 integer zeros, a value below 1E18. The section is read
// once into a plan; a value is then rounded in integers (an exact half away from zero,
// as the general path rounds) and written straight into its text, with no text built on
// the way. Sections in scientific notation or with more decimals keep to the general
// path in RP_FormatNumber.cpp, which gives the same texts.
#include <QString>

#include <cstdint>
#include <vector>

constexpr int rpPlanMaxDecimals = 18;
constexpr int rpPlanMaxShownZeros = 40;

struct TrpNumberPlan {
  enum class Kind : uint8_t {
    Literal,  // literal text: `first` and `count` in `literals`
    Leading,  // the digits beyond the places, in front of the first place
    Place,    // an integer place, `first` counting from the left
    Point,    // the decimal separator, written when there are decimals to show
    Decimal,  // a decimal place, `first` counting from the point
  };
  struct Token {
    Kind kind;
    int first = 0;
    int count = 0;
  };
  std::vector<Token> tokens;
  QString literals;
  int intPlaces = 0;
  int minInt = 0;      // integer digits always shown
  int decimals = 0;    // places after the point
  int minDecimals = 0; // decimals always shown
  bool thousands = false;
  bool point = false;  // the section has a decimal separator
};

// The plan of a section in fixed notation (not scientific) with the given analysis, at
// most rpPlanMaxDecimals places after the point and rpPlanMaxShownZeros before it.
TrpNumberPlan rpNumberPlan(const QString& section, int intPlaces, int minInt, int decimals, int minDecimals,
                           bool thousands);

// A non-negative value below 1E18 rounded to `decimals` places (at most
// rpPlanMaxDecimals): the whole part and the decimals as one integer.
struct TrpPlainDigits {
  uint64_t whole = 0;
  uint64_t fraction = 0;
  bool IsZero() const { return whole == 0 && fraction == 0; }
};
TrpPlainDigits rpPlainDigits(double magnitude, int decimals);

// The section's text of the rounded value, "-" in front when `minus`.
QString rpLayoutPlain(const TrpNumberPlan& plan, const TrpPlainDigits& digits, bool minus);
