/*
 * Conversions and operators for TrpValue. Every binary arithmetic operator goes through
 * Arithmetic. It takes a quick path when both sides are plain numbers, then handles null, text
 * concatenation and empty, and otherwise converts both sides with ToNumber. It then tries exact
 * 64-bit integer arithmetic and falls back to double on overflow. Comparisons are all decided by
 * rpCompare, and rpEquals, rpLess, rpGreater and rpDivide's zero test all depend on it. Failed
 * conversions throw EVariantError through CannotConvert, naming the source kind and the target.
 */
#include "report/engine/RP_Variant.h"

#include "report/engine/RP_Errors.h"
#include "report/engine/RP_Format.h"
#include "report/engine/RP_Locale.h"
#include "report/engine/RP_StringTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void CannotConvert(TrpValueKind from, const QString& to) {
  throw EVariantError(rpLoadStr(rpStrings::VariantConvert).arg(TrpValue::KindName(from), to));
}

// 2^63 is exact as a double. It is the first value out of range while -2^63 is in range, hence the
// half-open test in FitsInt64.
constexpr double kInt64Limit = 9223372036854775808.0;  // 2^63

bool FitsInt64(double value) { return value >= -kInt64Limit && value < kInt64Limit; }

// A number from text: integer when the text is a whole number that fits, else float.
TrpValue NumberFromText(const QString& text) {
  int64_t whole = 0;
  // Integer parsing is tried first, so "12" stays an integer; "12.5" or "1e3" fall through to
  // floating point, and other text raises a String-to-Double error.
  if (rpTryTextToInteger(text, whole)) return TrpValue(whole);
  double value = 0;
  if (rpTryTextToFloat(text, value)) return TrpValue(value);
  CannotConvert(TrpValueKind::String, QStringLiteral("Double"));
}

// A date-time keeps its day count in the floating payload, so it takes the floating path
// everywhere.
bool IsFloatLike(const TrpValue& v) { return v.Kind() == TrpValueKind::Float || v.Kind() == TrpValueKind::DateTime; }

enum class Arith { Add, Subtract, Multiply };

// Integers and floating point, the usual operands, computed as below without the
// conversions on the way.
bool PlainNumber(const TrpValue& v) { return v.Kind() == TrpValueKind::Integer || v.Kind() == TrpValueKind::Float; }

// The compiler builtins report overflow instead of wrapping. Example: INT64_MAX + 1 overflows and
// falls through to double, giving F 9.223372036854775808e18.
TrpValue PlainArithmetic(const TrpValue& left, const TrpValue& right, Arith op) {
  const bool leftInteger = left.Kind() == TrpValueKind::Integer;
  const bool rightInteger = right.Kind() == TrpValueKind::Integer;
  if (leftInteger && rightInteger) {
    int64_t result = 0;
    bool overflow = false;
    switch (op) {
      case Arith::Add: overflow = __builtin_add_overflow(left.IntegerValue(), right.IntegerValue(), &result); break;
      case Arith::Subtract: overflow = __builtin_sub_overflow(left.IntegerValue(), right.IntegerValue(), &result); break;
      case Arith::Multiply: overflow = __builtin_mul_overflow(left.IntegerValue(), right.IntegerValue(), &result); break;
    }
    if (!overflow) return TrpValue(result);
  }
  const double x = leftInteger ? static_cast<double>(left.IntegerValue()) : left.FloatValue();
  const double y = rightInteger ? static_cast<double>(right.IntegerValue()) : right.FloatValue();
  switch (op) {
    case Arith::Add: return TrpValue(x + y);
    case Arith::Subtract: return TrpValue(x - y);
    case Arith::Multiply: return TrpValue(x * y);
  }
  return TrpValue(0);
}

TrpValue Arithmetic(const TrpValue& left, const TrpValue& right, Arith op) {
  if (PlainNumber(left) && PlainNumber(right)) return PlainArithmetic(left, right, op);
  // Tested before the text case, so N + S gives N, not concatenation.
  if (left.IsNull() || right.IsNull()) return TrpValue::Null();
  // Concatenation needs at least one string, with the other side a string or empty; E + E is left
  // to the next step.
  if (op == Arith::Add && (left.IsString() || right.IsString()) &&
      (left.IsString() || left.IsEmpty()) && (right.IsString() || right.IsEmpty())) {
    const QString& l = left.StringValue();
    const QString& r = right.StringValue();
    // The check runs before the buffer is allocated, so an oversized join never allocates.
    if (l.size() + r.size() > rpMaxTextLength) throw EVariantError(rpLoadStr(rpStrings::TextGrewTooLong));
    if (l.isEmpty() || r.isEmpty()) return TrpValue(l + r);
    // Both texts into one allocation of the final size (a copy of the left one grown
    // by the right would allocate for its growth, too).
    QString joined(l.size() + r.size(), Qt::Uninitialized);
    // The inner copy_n returns the end of the left text, which is where the right text starts.
    std::copy_n(r.constData(), r.size(), std::copy_n(l.constData(), l.size(), joined.data()));
    return TrpValue(std::move(joined));
  }
  // E + E, E - E and E * E all give integer 0.
  if (left.IsEmpty() && right.IsEmpty()) return TrpValue(0);
  // The date flags must be read before ToNumber, which turns a date-time into a plain float.
  const bool leftDate = left.Kind() == TrpValueKind::DateTime;
  const bool rightDate = right.Kind() == TrpValueKind::DateTime;
  // Text that is not a number throws here, e.g. 'a' - 'b'. Booleans become -1 or 0, so true + 1
  // gives I 0.
  const TrpValue a = left.ToNumber();
  const TrpValue b = right.ToNumber();
  if (!IsFloatLike(a) && !IsFloatLike(b)) {
    int64_t result = 0;
    bool overflow = false;
    switch (op) {
      case Arith::Add: overflow = __builtin_add_overflow(a.IntegerValue(), b.IntegerValue(), &result); break;
      case Arith::Subtract: overflow = __builtin_sub_overflow(a.IntegerValue(), b.IntegerValue(), &result); break;
      case Arith::Multiply: overflow = __builtin_mul_overflow(a.IntegerValue(), b.IntegerValue(), &result); break;
    }
    if (!overflow) return TrpValue(result);
  }
  const double x = a.ToFloat();
  const double y = b.ToFloat();
  switch (op) {
    case Arith::Add:
      // D + D, D + number and number + D stay date-times. For subtraction, only D - number does: D
      // - D and number - D give F. Example: D 45000.5 - 1 gives D 44999.5.
      if (leftDate || rightDate) return TrpValue::DateTime(x + y);
      return TrpValue(x + y);
    case Arith::Subtract:
      if (leftDate && !rightDate) return TrpValue::DateTime(x - y);
      return TrpValue(x - y);
    case Arith::Multiply: return TrpValue(x * y);
  }
  return TrpValue(0);
}

// -1, 0, 1 of two doubles.
TrpOrder OrderOf(double a, double b) {
  if (a < b) return TrpOrder::Less;
  if (a > b) return TrpOrder::Greater;
  return TrpOrder::Equal;
}

// Compares large integers exactly, where doubles would call 2^53 and 2^53 + 1 equal.
TrpOrder OrderOf(int64_t a, int64_t b) {
  if (a < b) return TrpOrder::Less;
  if (a > b) return TrpOrder::Greater;
  return TrpOrder::Equal;
}

TrpOrder CompareNumbers(const TrpValue& left, const TrpValue& right) {
  const TrpValue a = left.ToNumber();
  const TrpValue b = right.ToNumber();
  if (!IsFloatLike(a) && !IsFloatLike(b)) return OrderOf(a.IntegerValue(), b.IntegerValue());
  return OrderOf(a.ToFloat(), b.ToFloat());
}

}  // namespace

double rpRoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double lower = std::floor(value);
  const double diff = value - lower;
  if (diff > 0.5) return lower + 1;
  if (diff < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// The names appear in conversion error messages, e.g. Integer is reported as Int64.
QString TrpValue::KindName(TrpValueKind kind) {
  switch (kind) {
    case TrpValueKind::Empty: return QStringLiteral("Empty");
    case TrpValueKind::Null: return QStringLiteral("Null");
    case TrpValueKind::Integer: return QStringLiteral("Int64");
    case TrpValueKind::Float: return QStringLiteral("Double");
    case TrpValueKind::String: return QStringLiteral("String");
    case TrpValueKind::Boolean: return QStringLiteral("Boolean");
    case TrpValueKind::DateTime: return QStringLiteral("Date");
  }
  return {};
}

// The only kinds that throw here are Null and text that is not a number. Boolean true gives -1,
// and a date-time gives its day count as a float.
TrpValue TrpValue::ToNumber() const {
  switch (kind_) {
    case TrpValueKind::Empty: return TrpValue(0);
    case TrpValueKind::Null: CannotConvert(kind_, QStringLiteral("Double"));
    case TrpValueKind::Integer: return *this;
    case TrpValueKind::Float: return *this;
    case TrpValueKind::Boolean: return TrpValue(bool_ ? -1 : 0);
    case TrpValueKind::DateTime: return TrpValue(float_);
    case TrpValueKind::String: return NumberFromText(text_);
  }
  return TrpValue(0);
}

// Numeric kinds are read directly; the rest go through ToNumber, so Null and non-numeric text
// throw.
double TrpValue::ToFloat() const {
  switch (kind_) {
    case TrpValueKind::Integer: return static_cast<double>(int_);
    case TrpValueKind::Float:
    case TrpValueKind::DateTime: return float_;
    default: {
      const TrpValue number = ToNumber();
      return number.kind_ == TrpValueKind::Integer ? static_cast<double>(number.int_) : number.float_;
    }
  }
}

// Example: the text "2.5" becomes F 2.5, which rounds to 2. A value beyond 64 bits, or NaN (both
// range tests fail), raises an error naming the original kind, not the converted one.
int64_t TrpValue::ToInteger() const {
  const TrpValue number = ToNumber();
  if (number.kind_ == TrpValueKind::Integer) return number.int_;
  const double rounded = rpRoundHalfEven(number.float_);
  if (!FitsInt64(rounded)) CannotConvert(kind_, QStringLiteral("Int64"));
  return static_cast<int64_t>(rounded);
}

bool TrpValue::ToBoolean() const {
  switch (kind_) {
    case TrpValueKind::Empty: return false;
    case TrpValueKind::Null: CannotConvert(kind_, QStringLiteral("Boolean"));
    case TrpValueKind::Integer: return int_ != 0;
    case TrpValueKind::Float:
    case TrpValueKind::DateTime: return float_ != 0;
    case TrpValueKind::Boolean: return bool_;
    // The text is trimmed before it is tested. " 0.0 " gives false, "TRUE" gives true, and "yes"
    // raises the conversion error.
    case TrpValueKind::String: {
      const QString trimmed = text_.trimmed();
      if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
      if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
      double number = 0;
      if (rpTryTextToFloat(trimmed, number)) return number != 0;
      CannotConvert(kind_, QStringLiteral("Boolean"));
    }
  }
  return false;
}

// Unlike ToNumber, a boolean is rejected here.
TDateTimeValue TrpValue::ToDateTime() const {
  switch (kind_) {
    case TrpValueKind::Empty: return 0;
    case TrpValueKind::Integer: return static_cast<double>(int_);
    case TrpValueKind::Float:
    case TrpValueKind::DateTime: return float_;
    case TrpValueKind::String: return rpStrToDateTime(text_);
    case TrpValueKind::Null:
    case TrpValueKind::Boolean: CannotConvert(kind_, QStringLiteral("Date"));
  }
  return 0;
}

QString TrpValue::ToString() const {
  switch (kind_) {
    case TrpValueKind::Empty:
    // Empty and null both give "", so the result cannot tell them apart.
    case TrpValueKind::Null: return {};
    case TrpValueKind::Integer: return QString::number(int_);
    case TrpValueKind::Float: return rpFloatToStr(float_);
    case TrpValueKind::Boolean: return bool_ ? QStringLiteral("True") : QStringLiteral("False");
    case TrpValueKind::DateTime: return rpDateTimeToStr(float_);
    case TrpValueKind::String: return text_;
  }
  return {};
}

// The kinds must match exactly, so I 1 and F 1.0 differ. Two NaN payloads count as the same, which
// == alone would deny.
bool TrpValue::SameAs(const TrpValue& other) const {
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case TrpValueKind::Empty:
    case TrpValueKind::Null: return true;
    case TrpValueKind::Integer: return int_ == other.int_;
    case TrpValueKind::Float:
    case TrpValueKind::DateTime: return float_ == other.float_ || (std::isnan(float_) && std::isnan(other.float_));
    case TrpValueKind::Boolean: return bool_ == other.bool_;
    case TrpValueKind::String: return text_ == other.text_;
  }
  return false;
}

TrpOrder rpCompare(const TrpValue& left, const TrpValue& right) {
  const TrpValueKind l = left.Kind();
  const TrpValueKind r = right.Kind();
  // Null is handled first: N = N, and N is below every other value, E included.
  if (l == TrpValueKind::Null || r == TrpValueKind::Null) {
    if (l == r) return TrpOrder::Equal;
    return l == TrpValueKind::Null ? TrpOrder::Less : TrpOrder::Greater;
  }
  if (l == TrpValueKind::Empty && r == TrpValueKind::Empty) return TrpOrder::Equal;
  // An empty side counts as text "" only when the other side is a string.
  const bool leftText = l == TrpValueKind::String || (l == TrpValueKind::Empty && r == TrpValueKind::String);
  const bool rightText = r == TrpValueKind::String || (r == TrpValueKind::Empty && l == TrpValueKind::String);
  if (leftText && rightText) {
    // Locale collation orders first. A tie is settled by code-unit comparison, so Equal means
    // identical texts.
    const int c = QString::localeAwareCompare(left.StringValue(), right.StringValue());
    if (c != 0) return c < 0 ? TrpOrder::Less : TrpOrder::Greater;
    // Collation may call different texts equal; the language's "=" may not.
    const int exact = QString::compare(left.StringValue(), right.StringValue());
    return exact == 0 ? TrpOrder::Equal : exact < 0 ? TrpOrder::Less : TrpOrder::Greater;
  }
  // A text against a boolean or a date-time is read as one.
  if (l == TrpValueKind::String && r == TrpValueKind::Boolean) return CompareNumbers(TrpValue(left.ToBoolean()), right);
  if (r == TrpValueKind::String && l == TrpValueKind::Boolean) return CompareNumbers(left, TrpValue(right.ToBoolean()));
  if (l == TrpValueKind::String && r == TrpValueKind::DateTime) return OrderOf(left.ToDateTime(), right.FloatValue());
  if (r == TrpValueKind::String && l == TrpValueKind::DateTime) return OrderOf(left.FloatValue(), right.ToDateTime());
  // Everything else compares as numbers: empty as 0, booleans as -1/0, and non-numeric text
  // throws.
  return CompareNumbers(left, right);
}

bool rpEquals(const TrpValue& left, const TrpValue& right) { return rpCompare(left, right) == TrpOrder::Equal; }
bool rpLess(const TrpValue& left, const TrpValue& right) { return rpCompare(left, right) == TrpOrder::Less; }
bool rpGreater(const TrpValue& left, const TrpValue& right) { return rpCompare(left, right) == TrpOrder::Greater; }

TrpValue rpAdd(const TrpValue& left, const TrpValue& right) { return Arithmetic(left, right, Arith::Add); }
TrpValue rpSubtract(const TrpValue& left, const TrpValue& right) { return Arithmetic(left, right, Arith::Subtract); }
TrpValue rpMultiply(const TrpValue& left, const TrpValue& right) { return Arithmetic(left, right, Arith::Multiply); }

TrpValue rpDivide(const TrpValue& left, const TrpValue& right) {
  if (left.IsNull() || right.IsNull()) return TrpValue::Null();
  // The zero test uses rpEquals, so 0, 0.0, '0', false and empty all give I 0 instead of an error.
  // A right-hand text that is not a number throws. Otherwise it is always float division: 7 / 2
  // gives F 3.5.
  if (rpEquals(right, TrpValue(0))) return TrpValue(0);
  return TrpValue(left.ToFloat() / right.ToFloat());
}

TrpValue rpModulo(const TrpValue& left, const TrpValue& right) {
  if (left.IsNull() || right.IsNull()) return TrpValue::Null();
  // Both sides round halves to even first, so 7.5 MOD 2 is 8 MOD 2, which is 0. C++ % truncates,
  // so -7 MOD 3 gives -1.
  const int64_t a = left.ToInteger();
  const int64_t b = right.ToInteger();
  if (b == 0) throw EVariantError(rpLoadStr(rpStrings::DivisionByZero));
  if (b == -1) return TrpValue(int64_t{0});  // also keeps INT64_MIN mod -1 defined
  return TrpValue(a % b);
}

TrpValue rpOr(const TrpValue& left, const TrpValue& right) {
  if (left.IsNull() || right.IsNull()) return TrpValue::Null();
  // Only two booleans give a boolean. Any other mix goes bitwise on integers, so true OR 0 gives I
  // -1.
  if (left.Kind() == TrpValueKind::Boolean && right.Kind() == TrpValueKind::Boolean) {
    return TrpValue(left.BooleanValue() || right.BooleanValue());
  }
  return TrpValue(left.ToInteger() | right.ToInteger());
}

TrpValue rpNegate(const TrpValue& value) {
  switch (value.Kind()) {
    case TrpValueKind::Null: return value;
    case TrpValueKind::DateTime: return TrpValue::DateTime(-value.FloatValue());
    default: break;
  }
  // Empty becomes I 0 and true becomes -1, so -true gives I 1.
  const TrpValue number = value.ToNumber();
  if (number.Kind() == TrpValueKind::Integer) {
    // Negating INT64_MIN overflows 64 bits, so the result is F 9.223372036854775808e18.
    if (number.IntegerValue() == std::numeric_limits<int64_t>::min()) return TrpValue(-static_cast<double>(number.IntegerValue()));
    return TrpValue(-number.IntegerValue());
  }
  return TrpValue(-number.FloatValue());
}
