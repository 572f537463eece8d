// What expressions and scripts read and call during a build: the report's name
// resolution in its fixed order, its functions and procedures, and the text a memo's
// bracketed expression becomes (evaluation, then display format).
#include "report/engine/RP_BuildContext.h"
#include "report/engine/RP_Class.h"
#include "report/engine/RP_Errors.h"
#include "report/engine/RP_Format.h"
#include "report/engine/RP_Globals.h"
#include "report/engine/RP_Locale.h"
#include "report/engine/RP_MemoLayout.h"
#include "report/engine/RP_MemoView.h"
#include "report/engine/RP_PageBuild.h"
#include "report/engine/RP_StringTable.h"

#include <cmath>
#include <optional>

namespace {

// Callers upper-case the name before calling, so matching ignores case while the literals stay
// plain ASCII.
bool Is(const QString& upper, const char* name) { return upper == QLatin1String(name); }

// Format word fields.
constexpr uint32_t Category(uint32_t format) { return (format >> 24) & 0x0F; }
constexpr uint32_t Kind(uint32_t format) { return (format >> 16) & 0xFF; }
constexpr uint32_t Decimals(uint32_t format) { return (format >> 8) & 0xFF; }
// Only the low 8 bits of the decimal count and of the separator are kept; for example Pack(1, 1,
// 2, u'.') gives 0x0101022E. Callers keep the category within 0..15 and the kind within 0..255.
constexpr uint32_t Pack(uint32_t category, uint32_t kind, uint32_t decimals, char16_t separator) {
  return (category << 24) | (kind << 16) | ((decimals & 0xFF) << 8) | (separator & 0xFF);
}

// The index of a SETARRAY/GETARRAY element: a string's text, else the integer.
QString ArrayIndex(TrpParser& parser, const QString& expression) {
  // For a non-string index, the integer's text is used. For example, an index that evaluates to 3
  // gives "3", so numeric and string indexes of the same text name the same element.
  const TrpValue index = parser.Calc(expression);
  return index.IsString() ? index.StringValue() : QString::number(index.ToInteger());
}

// Pushes a name onto the list of names being evaluated and pops it when the scope ends, so the
// name is removed even when the evaluation throws. Copying is deleted because a copy would pop
// twice.
class EvaluatingScope {
public:
  EvaluatingScope(QStringList& names, const QString& name) : names_(names) { names_.append(name); }
  ~EvaluatingScope() { names_.removeLast(); }
  EvaluatingScope(const EvaluatingScope&) = delete;
  EvaluatingScope& operator=(const EvaluatingScope&) = delete;

private:
  QStringList& names_;
};

}  // namespace

// Build counters are checked first, so a counter shadows a built-in name of the same text. A false
// return lets the caller go on with its own lookups. DATE is the whole-day part of buildDate_ and
// TIME its fraction; for example 45000.75 gives 45000 and 0.75.
bool TrpReport::ReportValue(const QString& upper, TrpValue& value) {
  if (build_ && build_->CounterValue(upper, value)) return true;
  if (Is(upper, "DATE")) {
    value = TrpValue::DateTime(std::floor(buildDate_));
  } else if (Is(upper, "TIME")) {
    value = TrpValue::DateTime(buildDate_ - std::floor(buildDate_));
  } else if (Is(upper, "TOTALPAGES")) {
    value = TrpValue(totalPages_);
  } else if (Is(upper, "REPORTCOMMENT")) {
    value = TrpValue(InfoComment);
  } else if (Is(upper, "REPORTNAME")) {
    value = TrpValue(InfoName);
  } else if (Is(upper, "REPORTAUTOR")) {
    value = TrpValue(InfoAuthor);
  } else if (Is(upper, "VMAJOR")) {
    value = TrpValue(InfoVersionMajor);
  } else if (Is(upper, "VMINOR")) {
    value = TrpValue(InfoVersionMinor);
  } else if (Is(upper, "VRELEASE")) {
    value = TrpValue(InfoVersionRelease);
  } else if (Is(upper, "VBUILD")) {
    value = TrpValue(InfoVersionBuild);
  } else if (Is(upper, "REPORTDATE")) {
    value = TrpValue::DateTime(InfoCreateDate);
  } else if (Is(upper, "REPORTLASTCHANGE")) {
    value = TrpValue::DateTime(InfoLastChange);
  } else {
    return false;
  }
  return true;
}

// Sources are tried in a fixed order, and the first that answers wins. The order is: the handler,
// the dictionary, VALUE, report values, CALCWIDTH, build variables, build positions, dotted object
// properties, constants, bound fields, and last the name evaluated as an expression.
void TrpReport::GetVariableValue(const QString& name, TrpValue& value) {
  if (OnGetValue) {
    TrpValue answer;
    bool handled = false;
    OnGetValue(name, answer, handled);
    // The handler's answer counts when it sets handled or gives a non-empty, non-blank value. An
    // empty value or empty string without handled falls through to the other sources.
    const bool empty = answer.IsEmpty() || (answer.IsString() && answer.StringValue().isEmpty());
    if (handled || !empty) {
      value = answer;
      return;
    }
  }
  if (Dictionary.IsVariable(name)) {
    value = Dictionary.GetValue(name);
    return;
  }
  // Only the built-in names are matched upper-cased; the dictionary, variables and constants get
  // the name as written.
  const QString upper = name.toUpper();
  if (Is(upper, "VALUE")) {
    // VALUE is the raw value of the last expression that ExpressionText evaluated, before it was
    // formatted.
    value = expressionValue_;
    return;
  }
  if (ReportValue(upper, value)) return;
  if (Is(upper, "CALCWIDTH")) {
    // With no current view the result is an empty string. A memo reports the measured width of its
    // text, and any other view reports its width.
    TrpView* view = CurrentView();
    if (!view)
      value = TrpValue(QString());
    else if (auto* memo = dynamic_cast<TrpMemoView*>(view))
      value = TrpValue(memo->CalcWidth(memo->Memo1));
    else
      value = TrpValue(view->Width);
    return;
  }
  TrpBuildContext& context = Context();
  if (const int i = context.Variables().IndexOf(name); i >= 0) {
    value = context.Variables().Value(i);
    return;
  }
  if (build_ && build_->PositionValue(upper, value)) return;
  // A dotted name whose object or property is not found does not fail here; the lookup moves on to
  // constants and later sources.
  if (name.contains(u'.')) {
    const TrpObjectProperty target = rpGetObjectByName(*this, name);
    if (target.object && target.object->HasProperty(target.property)) {
      value = target.object->GetPropValue(target.property);
      return;
    }
  }
  if (const int k = context.Constants().IndexOf(name); k >= 0) {
    value = context.Constants().Value(k);
    return;
  }
  // A view bound to a data field takes its value from it.
  if (build_ && build_->BoundFieldValue(name, value)) return;
  // Last, the name as an expression, once: meeting it again inside its own evaluation
  // would never end.
  if (evaluating_.contains(name)) {
    // While data sources are being bound, a name met inside its own evaluation leaves value
    // unchanged instead of raising.
    if (build_ && build_->BindingDataSources()) return;
    throw EParserError(rpLoadStr(rpStrings::UndefinedSymbol) + QStringLiteral(" \"") + name + u'"');
  }
  EvaluatingScope scope(evaluating_, name);
  value = context.Parser().Calc(name);
}

// The value starts as the text "0", which is what an unhandled call returns. If a library handles
// the name, nothing else runs. Otherwise the script procedures run and then the user handler,
// which starts from whatever value ExecScriptProc left.
void TrpReport::CallFunction(const QString& name, const QString& p1, const QString& p2, const QString& p3,
                             TrpValue& value) {
  value = TrpValue(QStringLiteral("0"));
  if (Context().CallLibraries(name, p1, p2, p3, value)) return;
  ExecScriptProc(name, p1, p2, p3, value);
  if (OnUserFunction) {
    TrpParser& parser = Context().Parser();
    // An empty argument is passed as an empty value rather than evaluated, so the handler can tell
    // a missing argument from one that evaluates to something.
    auto argument = [&parser](const QString& text) { return text.isEmpty() ? TrpValue() : parser.Calc(text); };
    OnUserFunction(name, argument(p1), argument(p2), argument(p3), value);
  }
}

void TrpReport::ExecScriptProc(const QString& name, const QString& p1, const QString& p2, const QString& p3,
                               TrpValue& value) {
  const QString upper = name.toUpper();
  // STOPREPORT is checked before the build's own procedures, so a build cannot override it.
  if (Is(upper, "STOPREPORT")) {
    Stop();
    return;
  }
  if (build_ && build_->ScriptProcedure(upper, p1)) return;
  TrpBuildContext& context = Context();
  // The current value is read through the parser's value lookup, and a float stays a float. For
  // example, INC(Total) turns 2.5 into 3.5 and the integer 4 into 5; DEC subtracts 1 in the same
  // way.
  if (Is(upper, "INC") || Is(upper, "DEC")) {
    const QString variable = p1.trimmed();
    TrpValue current;
    if (context.Parser().OnGetValue) context.Parser().OnGetValue(variable, current);
    const int step = Is(upper, "INC") ? 1 : -1;
    const TrpValue next = current.Kind() == TrpValueKind::Float ? TrpValue(current.FloatValue() + step)
                                                                 : TrpValue(current.ToInteger() + step);
    context.Interpreter().SetValue(variable, next);
    return;
  }
  if (Is(upper, "SETARRAY") || Is(upper, "GETARRAY")) {
    const bool set = Is(upper, "SETARRAY");
    const QString array = p1.trimmed();
    const qsizetype dot = array.indexOf(u'.');
    // An undotted array is stored as plain build variables named Arr_<name>_<index>, so
    // SETARRAY(Rows, 3, x) writes Arr_Rows_3. GETARRAY of an element never set leaves value
    // unchanged.
    if (dot < 0) {
      const QString element = QStringLiteral("Arr_") + array + u'_' + ArrayIndex(context.Parser(), p2);
      if (set)
        context.Variables().SetVariable(element, context.Parser().Calc(p3));
      else if (const int i = context.Variables().IndexOf(element); i >= 0)
        value = context.Variables().Value(i);
      return;
    }
    // A dotted array reads or writes an indexed property of the named object through its methods.
    // The property name is upper-cased and the index is passed as text; an unknown object does
    // nothing.
    TrpView* view = FindObject(array.left(dot));
    if (!view) return;
    const QString property = array.mid(dot + 1).toUpper();
    const QString index = context.Parser().Calc(p2).ToString();
    if (set)
      view->DoMethod(QStringLiteral("SETINDEXPROPERTY"), property, index, context.Parser().Calc(p3).ToString());
    else
      value = view->DoMethod(QStringLiteral("GETINDEXPROPERTY"), property, index, QString());
    return;
  }
  // Requiring dot > 0 means a name that starts with a dot calls nothing. A call of the form
  // Object.Method runs that method with the raw argument texts.
  if (const qsizetype dot = name.indexOf(u'.'); dot > 0) {
    if (TrpView* view = FindObject(name.left(dot))) value = view->DoMethod(name.mid(dot + 1), p1, p2, p3);
  }
}

// Empty, null and blank-string values print as "" whatever the format. The category chooses
// number, date, time or boolean output, and any other category prints the value's text. A
// conversion error also falls back to the value's text.
QString TrpReport::FormatValue(const TrpValue& value, uint32_t format, const QString& formatString) const {
  if (value.IsEmpty() || value.IsNull()) return QString();
  if (value.IsString() && value.StringValue().trimmed().isEmpty()) return QString();
  const QChar separator(static_cast<char16_t>(format & 0xFF));
  const int decimals = static_cast<int>(Decimals(format));
  try {
    switch (Category(format)) {
      case 1: {
        std::optional<TrpScopedDecimalSeparator> scope;
        // A separator byte of 0 leaves the current decimal separator in place; any other byte is
        // installed only while the number is formatted.
        if (!separator.isNull()) scope.emplace(separator);
        const double number = value.ToFloat();
        switch (Kind(format)) {
          // Kinds 0-3 build their pattern from the decimal count; for example kind 3 with 2
          // decimals gives "#,##0.00". Any other kind uses the view's own pattern.
          case 0: return rpFormatFloat(QStringLiteral("##0.") + QString(decimals, u'#'), number);
          case 1: return rpFormatFloat(QStringLiteral("0.") + QString(decimals, u'0'), number);
          case 2: return rpFormatFloat(QStringLiteral("#,##0.") + QString(decimals, u'#'), number);
          case 3: return rpFormatFloat(QStringLiteral("#,##0.") + QString(decimals, u'0'), number);
          default: return rpFormatFloat(formatString, number);
        }
      }
      case 2: {
        const uint32_t kind = Kind(format);
        QString pattern = formatString;
        // Date kind 3 is the locale's long date, kinds 0-2 come from the global date list, and any
        // higher kind uses the pattern.
        if (kind == 3)
          pattern = rpFormatSettings().LongDateFormat;
        else if (kind < 3)
          pattern = rpGlobals().DateFormats()[kind];
        return rpFormatDateTime(pattern, value.ToDateTime());
      }
      case 3: {
        const uint32_t kind = Kind(format);
        return rpFormatDateTime(kind < 4 ? rpGlobals().TimeFormats()[kind] : formatString, value.ToDateTime());
      }
      case 4: {
        const uint32_t kind = Kind(format);
        const QString texts = kind < 4 ? rpGlobals().BooleanFormats()[kind] : formatString;
        // The boolean text is split at the first ";". For example, "No;Yes" prints No for zero and
        // Yes otherwise. With no ";", zero prints the whole text and anything else prints "".
        const qsizetype semicolon = texts.indexOf(u';');
        const bool zero = value.IsString() ? value.StringValue().trimmed() == QLatin1String("0")
                                           : value.ToFloat() == 0;
        if (zero) return semicolon < 0 ? texts : texts.left(semicolon);
        return semicolon < 0 ? QString() : texts.mid(semicolon + 1);
      }
      default: return value.ToString();
    }
  } catch (const ErpError&) {
    return value.ToString();
  }
}

QString TrpReport::ExpressionText(const QString& expression) {
  TrpView* view = CurrentView();
  uint32_t format = view ? view->Format : 0;
  QString pattern = view ? view->FormatPattern : QString();
  QString text = expression;
  // The last " #" starts a format suffix that overrides the view's format. A " #" at the very end,
  // with nothing after it, is left in the expression. Once found, the suffix is cut off even when
  // its letter is none of N, B, D or T, and then the view's format stays.
  if (const qsizetype hash = text.lastIndexOf(QLatin1String(" #")); hash >= 0 && hash + 2 < text.size()) {
    QString spec = text.mid(hash + 2);
    text.truncate(hash);
    const QChar kind = spec[0].toUpper();
    if (kind == u'N' || spec[0].isDigit()) {
      if (spec[0].isDigit()) spec.prepend(u'N');
      char16_t separator = rpFormatSettings().DecimalSeparator.unicode();
      qsizetype at = -1;
      // The last ",", "-" or "." after the first character marks the decimal point and becomes
      // ".". For example, "#N0,00" gives spec "N0.00" with ',' as separator and at = 2.
      for (qsizetype i = spec.size() - 1; i > 0; --i) {
        if (spec[i] == u',' || spec[i] == u'-' || spec[i] == u'.') {
          at = i;
          break;
        }
      }
      if (at > 0) {
        separator = spec[at].unicode();
        spec[at] = u'.';
      }
      if (spec.size() > 1 && spec[1].isDigit()) {
        // Digits right after N mean a fixed-decimal number: "N0.00" has 5 - 2 - 1 = 2 decimals. A
        // bare digit suffix such as "#5" becomes "N5", which has no point and so 0 decimals.
        const int decimals = at > 0 ? static_cast<int>(spec.size() - at - 1) : 0;
        format = Pack(1, 1, static_cast<uint32_t>(decimals), separator);
      } else {
        // Anything else after N, for example "N#,##0.00", is used as a free pattern with the
        // separator found above.
        format = Pack(1, 4, 0, separator);
        pattern = spec.mid(1);
      }
    } else if (kind == u'B') {
      format = Pack(4, 4, 0, 0);
      pattern = spec.mid(1);
    } else if (kind == u'D' || kind == u'T') {
      format = Pack(kind == u'D' ? 2 : 3, 4, 0, 0);
      pattern = spec.mid(1);
    }
  }
  TrpValue value;
  GetVariableValue(text, value);
  // With HideZeros, a non-string value equal to zero becomes an empty string, which prints as "".
  // A value that cannot convert to a number is kept.
  if (view && (view->Flags & rpMemoFlag::HideZeros) && !value.IsString() && !value.IsEmpty() && !value.IsNull()) {
    bool zero = false;
    try {
      zero = value.ToFloat() == 0;
    } catch (const ErpError&) {
    }
    if (zero) value = TrpValue(QString());
  }
  // During data-source binding only the lookup matters, so the text is "" and VALUE is not
  // updated.
  if (build_ && build_->BindingDataSources()) return QString();
  expressionValue_ = value;
  return FormatValue(value, format, pattern);
}
