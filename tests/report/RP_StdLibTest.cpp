// The function libraries, the globals and the report-side interpreter.
#include "ReportFakes.h"
#include "ReportTestSupport.h"
#include "report/engine/RP_BuildContext.h"
#include "report/engine/RP_Errors.h"
#include "report/engine/RP_StdLib.h"
#include "report/engine/RP_StringTable.h"

namespace {

class LibraryTest : public ReportEngineTest {
protected:
  TrpValue Calc(const char* text) { return context.Parser().Calc(QString::fromUtf8(text)); }
  void RunScript(const char* script) {
    TrpInterpretator& interpreter = context.Interpreter();
    QStringList coded;
    QStringList errors;
    interpreter.CompileScript({QString::fromUtf8(script)}, coded, errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    interpreter.RunScript(coded);
  }

  TrpBuildContext context;
};

// The table pins down several rules: POS counts from 1 and gives 0 both for a missing needle and
// for an empty one, NAMECASE upper-cases only the first letter and lower-cases the rest, and an
// unknown function yields the string "0" instead of throwing. In the "32" case the text "3" from
// FORMATFLOAT is joined to "2" from STR(ROUND(2.5)). FORMATTEXT fills the mask's digit places from
// the left, turns unfilled places into spaces and keeps the literal '-'.
TEST_F(LibraryTest, StandardFunctions) {
  const struct {
    const char* expression;
    TrpValue expected;
  } cases[] = {
      {"LENGTH('abc')", int64_t{3}},
      {"LENGTH('')", int64_t{0}},
      {"LOWERCASE('AbÇ')", TrpValue(QStringLiteral("abç"))},
      {"UPPERCASE('abç')", TrpValue(QStringLiteral("ABÇ"))},
      {"NAMECASE('hELLO wORLD')", TrpValue(QStringLiteral("Hello world"))},
      {"NAMECASE('')", TrpValue(QStringLiteral(""))},
      {"MAXNUM(2, 3)", 3.0},
      {"MAXNUM(-1, -5)", -1.0},
      {"MINNUM(2, 2)", 2.0},
      {"MINNUM('b', 'a')", TrpValue(QStringLiteral("a"))},
      {"POS('b', 'abc')", int64_t{2}},
      {"POS('z', 'abc')", int64_t{0}},
      {"POS('', 'abc')", int64_t{0}},
      {"TRIM('  a b  ')", TrpValue(QStringLiteral("a b"))},
      {"DAYOF(STRTODATE('3/5/2024'))", int64_t{5}},
      {"MONTHOF(STRTODATE('3/5/2024'))", int64_t{3}},
      {"YEAROF(STRTODATE('3/5/2024'))", int64_t{2024}},
      {"DAYOF('12/25/2023')", int64_t{25}},
      {"FORMATDATETIME('yyyy-mm-dd', STRTODATE('3/5/2024'))", TrpValue(QStringLiteral("2024-03-05"))},
      {"FORMATFLOAT('#,##0.00', 1234.5)", TrpValue(QStringLiteral("1,234.50"))},
      {"'Sum: ' + FORMATFLOAT('0.0', 2 * 1.25)", TrpValue(QStringLiteral("Sum: 2.5"))},
      {"FORMATFLOAT('0', 2.5) + STR(ROUND(2.5))", TrpValue(QStringLiteral("32"))},  // only ROUND goes to even
      {"FORMATTEXT('000-0000', '5551234')", TrpValue(QStringLiteral("555-1234"))},
      {"FORMATTEXT('000-0000', '55')", TrpValue(QStringLiteral("55 -    "))},
      {"NoSuchFunction(1)", TrpValue(QStringLiteral("0"))},
  };
  // ASSERT_NO_THROW ends the test at the first expression that throws, and the failing expression
  // is printed with the result it actually gave.
  for (const auto& c : cases) {
    TrpValue result;
    ASSERT_NO_THROW(result = Calc(c.expression)) << c.expression;
    EXPECT_TRUE(result.SameAs(c.expected)) << c.expression << ": " << ::testing::PrintToString(result);
  }
  // Input that cannot be converted raises ErpError rather than yielding a value: text that is not
  // a date for DAYOF, and a non-number for FORMATFLOAT.
  EXPECT_THROW(Calc("DAYOF('someday')"), ErpError);
  EXPECT_THROW(Calc("FORMATFLOAT('0', 'x')"), ErpError);
}

// With no windows installed, INPUT falls back to its default argument and MESSAGEBOX answers 1.
// Once a FakeWindows exists, both calls go to it.
TEST_F(LibraryTest, InputAndMessageBoxAskTheWindows) {
  EXPECT_EQ(Calc("INPUT('Name?', 'Bob')").ToString(), QStringLiteral("Bob"));  // no windows: the default
  EXPECT_EQ(Calc("MESSAGEBOX('Hi', 'Note', 0)").ToInteger(), 1);

  // The globals are reset before the fake is created, and again before it goes out of scope at the
  // end of the test.
  rpResetGlobals();
  FakeWindows windows;
  windows.inputAnswer = QStringLiteral("Ann");
  windows.messageAnswer = 6;
  EXPECT_EQ(Calc("INPUT('Name' + '?', 'Bob')").ToString(), QStringLiteral("Ann"));
  EXPECT_EQ(Calc("MESSAGEBOX('Go on?', 'Report', mb_YesNo + mb_IconQuestion)").ToInteger(), 6);
  // The prompt reaches the fake already evaluated ('Name' + '?' becomes "Name?"), and the caption
  // part of the input entry is empty. The 36 is the sum of the two flag constants passed to
  // MESSAGEBOX.
  EXPECT_EQ(windows.log, (QStringList{QStringLiteral("input:|Name?|Bob"), QStringLiteral("message:Go on?|Report|36")}));
  rpResetGlobals();
}

// FIELDISNULL('Set.Field') is true for an unknown data set, for a field the row never set, and for
// an unknown field. It is false only for a field with a value, and the set and field names are
// matched ignoring case.
TEST_F(LibraryTest, FieldIsNullLooksTheFieldUp) {
  FakeHost host;
  // The table is parented to host.owner and is found there by its object name.
  auto* orders = new MemoryTable(&host.owner);
  orders->setObjectName(QStringLiteral("Orders"));
  orders->AddField(QStringLiteral("Note"), TrpFieldType::String);
  orders->AddField(QStringLiteral("Amount"), TrpFieldType::Float);
  orders->AddRow({{QStringLiteral("Amount"), TrpValue(5)}});
  // The host stays the current report only for this test, so later tests see no report.
  context.SetCurrentReport(&host);
  EXPECT_TRUE(Calc("FIELDISNULL('NoSuchSet.Field')").BooleanValue());
  EXPECT_TRUE(Calc("FIELDISNULL('Orders.Note')").BooleanValue());
  EXPECT_FALSE(Calc("FIELDISNULL('orders.AMOUNT')").BooleanValue());
  EXPECT_TRUE(Calc("FIELDISNULL('Orders.Missing')").BooleanValue());
  context.SetCurrentReport(nullptr);
}

// Constant names are matched ignoring case, as clRed and CLRED show.
TEST_F(LibraryTest, ConstantsAndVariablesAnswerNames) {
  const struct {
    const char* name;
    TrpValue value;
  } cases[] = {
      {"clRed", 0xFF},
      {"CLRED", 0xFF},
      {"clTransparent", 0x1FFFFFFF},
      {"clScrollBar", int64_t{0xFF000000}},
      {"clInfoBk", int64_t{0xFF000018}},
      {"mrYes", 6},
      {"CRLF", TrpValue(QStringLiteral("\r\n"))},
      {"Null", TrpValue::Null()},
      {"fsStrikeOut", 8},
      {"frtaDown", 16},
      {"baRest", 7},
      {"psDouble", 5},
      {"mb_IconWarning", 48},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Calc(c.name).SameAs(c.value)) << c.name << ": " << ::testing::PrintToString(Calc(c.name));
  }
  // The script stores 2 and then 2 * 3 = 6 in Total. Reading the variable back as "total" gives 6
  // + 1 = 7, so variable names ignore case too.
  RunScript("begin Total := 2; Total := Total * 3 end");
  EXPECT_EQ(Calc("total + 1").ToInteger(), 7);
}

// Each script assignment goes to the first place that knows the name. RATE is a dictionary entry
// and is stored as 3.0 although 3 was assigned. ModalResult takes mrCancel, which is 2. Progress
// writes the fake window's text and repaints it. An object property is set only if the object
// already has it.
TEST_F(LibraryTest, AssignmentsReachTheReport) {
  // The fake windows must exist here so that Progress has a window to write to.
  FakeWindows windows;
  rpResetGlobals();
  FakeHost host;
  FakeObject memo;
  memo.properties.insert(QStringLiteral("VISIBLE"), TrpValue(true));
  host.objects[QStringLiteral("MEMO1")] = &memo;
  host.dictionary.insert(QStringLiteral("RATE"), TrpValue());
  context.SetCurrentReport(&host);

  RunScript("begin Rate := 3; ModalResult := mrCancel; CurY := 120; Progress := 'Page 2'; "
            "Memo1.Visible := False; Memo1.Unknown := 1; Fresh := 'new' end");
  EXPECT_TRUE(host.dictionary.value(QStringLiteral("RATE")).SameAs(TrpValue(3.0)));
  EXPECT_EQ(host.modalResult, 2);
  EXPECT_EQ(host.curY, 120);
  ASSERT_NE(windows.progress, nullptr);
  EXPECT_EQ(windows.progress->second, QStringLiteral("Page 2"));
  EXPECT_GT(windows.progress->repaints, 0);
  EXPECT_TRUE(memo.properties.value(QStringLiteral("VISIBLE")).SameAs(TrpValue(false)));
  EXPECT_FALSE(memo.properties.contains(QStringLiteral("UNKNOWN")));
  // What is none of the report's names becomes a script variable.
  TrpVariables& variables = context.Variables();
  EXPECT_EQ(variables.Variable(QStringLiteral("Memo1.Unknown")).ToInteger(), 1);
  EXPECT_EQ(variables.Variable(QStringLiteral("fresh")).ToString(), QStringLiteral("new"));
  // Rate went to the report's dictionary, so no script variable by that name was created.
  EXPECT_EQ(variables.IndexOf(QStringLiteral("Rate")), -1);
  context.SetCurrentReport(nullptr);
  rpResetGlobals();
}

// EchoLibrary is a test library that answers with the function number and the raw first parameter.
// ECHO is added first and so has number 0.
class EchoLibrary : public TrpFunctionLibrary {
public:
  // The class name can be passed in so that several instances register separately. Registering
  // twice under one name adds the library only once.
  explicit EchoLibrary(QString className = QStringLiteral("EchoLibrary")) : className_(std::move(className)) {
    AddFunction(QStringLiteral("ECHO"));
    AddFunction(QStringLiteral("LENGTH"));  // already answered by the standard library
  }
  // p1 arrives as the unevaluated argument text, which is why ECHO(1 + 1) gives "echo0:1 + 1".
  void CallLibraryFunction(int number, const QString& p1, const QString&, const QString&, TrpValue& value) override {
    value = TrpValue(QStringLiteral("echo%1:").arg(number) + p1);
  }
  QString ClassName() const override { return className_; }

private:
  QString className_;
};

// LENGTH is still answered by the standard library, which was registered before EchoLibrary.
// Unregistering by class name removes ECHO, and calling it then gives the unknown-function "0".
TEST_F(LibraryTest, LibrariesRegisterOnceAndAnswerInOrder) {
  const size_t before = rpFunctionLibraries().size();
  rpRegisterFunctionLibrary<EchoLibrary>();
  rpRegisterFunctionLibrary<EchoLibrary>();
  EXPECT_EQ(rpFunctionLibraries().size(), before + 1);
  EXPECT_EQ(Calc("ECHO(1 + 1)").ToString(), QStringLiteral("echo0:1 + 1"));
  EXPECT_TRUE(Calc("LENGTH('ab')").SameAs(TrpValue(int64_t{2})));  // the first library that knows it
  ASSERT_NE(rpGlobals().InstalledFunctions().Find(QStringLiteral("echo")), nullptr);

  rpUnRegisterFunctionLibrary(QStringLiteral("EchoLibrary"));
  EXPECT_EQ(rpFunctionLibraries().size(), before);
  EXPECT_EQ(rpGlobals().InstalledFunctions().Find(QStringLiteral("ECHO")), nullptr);
  EXPECT_EQ(Calc("ECHO(1)").ToString(), QStringLiteral("0"));

  // The loop fills the list up to 64 libraries, each with its own class name so that none is
  // merged with another. The next registration throws ErpError.
  for (size_t i = rpFunctionLibraries().size(); i < 64; ++i) {
    rpRegisterFunctionLibrary([i] { return std::make_unique<EchoLibrary>(QStringLiteral("Echo%1").arg(i)); });
  }
  EXPECT_THROW(
      rpRegisterFunctionLibrary([] { return std::make_unique<EchoLibrary>(QStringLiteral("OneTooMany")); }),
      ErpError);
}

TEST_F(LibraryTest, DescriptionsOfFunctionsAndNames) {
  const TrpInstalledFunctions& installed = rpGlobals().InstalledFunctions();
  const TrpFunctionDescription* fieldIsNull = installed.Find(QStringLiteral("FIELDISNULL"));
  ASSERT_NE(fieldIsNull, nullptr);
  EXPECT_EQ(fieldIsNull->category, QStringLiteral("Database"));
  // The description holds the call pattern and the explanation, separated by a slash.
  EXPECT_EQ(fieldIsNull->description, QStringLiteral("FIELDISNULL(<FieldName>)/Returns 'true' if DB-field is null"));
  // Names that are not plain identifiers, such as PAGE#, are installed as well.
  for (const char* name : {"SUM", "FORMATFLOAT", "IF", "PAGE#", "DEC", "TOTALPAGES"}) {
    EXPECT_NE(installed.Find(QString::fromLatin1(name)), nullptr) << name;
  }
}

// The band names and the boolean, date and time format lists are read by index from the built-in
// texts.
TEST_F(LibraryTest, GlobalTextsComeFromTheStringTable) {
  TrpGlobals& g = rpGlobals();
  EXPECT_EQ(g.DefaultCharset(), 1);
  EXPECT_EQ(g.BandName(rpBand::ReportTitle), QStringLiteral("Report title"));
  EXPECT_EQ(g.BandName(rpBand::CrossFooter), QStringLiteral("Cross footer"));
  EXPECT_EQ(g.BandName(rpBand::None), QStringLiteral("None"));
  EXPECT_EQ(g.BooleanFormats()[1], QStringLiteral("No;Yes"));
  EXPECT_EQ(g.DateFormats()[3], QStringLiteral("d mmmm yyyy"));
  EXPECT_EQ(g.TimeFormats()[2], QStringLiteral("hh:nn"));
  // The checker bitmap alternates: horizontal neighbours differ, while diagonal neighbours are
  // equal.
  EXPECT_NE(g.CheckerBitmap().pixel(0, 0), g.CheckerBitmap().pixel(1, 0));
  EXPECT_EQ(g.CheckerBitmap().pixel(0, 0), g.CheckerBitmap().pixel(1, 1));
  EXPECT_EQ(g.Progress(), nullptr);  // no windows installed
}

TEST_F(LibraryTest, LoadStrAsksTheTranslationFirst) {
  // The band texts are consecutive ids, and BandName0 + 5 is the master data band.
  EXPECT_EQ(rpLoadStr(rpStrings::BandName0 + 5), QStringLiteral("Master data"));
  EXPECT_EQ(rpLoadStr(rpStrings::NeedThen), QStringLiteral("Need \"then\" here"));
  // An id with no text gives an empty string.
  EXPECT_EQ(rpLoadStr(54999), QString());
  // The localizer is asked first. When it returns an empty string, rpLoadStr falls back to the
  // built-in text, as NeedDo shows.
  rpLocale().SetLocalizer([](int id) { return id == rpStrings::NeedThen ? QStringLiteral("Es fehlt \"then\"") : QString(); });
  EXPECT_EQ(rpLoadStr(rpStrings::NeedThen), QStringLiteral("Es fehlt \"then\""));
  EXPECT_EQ(rpLoadStr(rpStrings::NeedDo), QStringLiteral("Need \"do\" here"));
}

// A reset also clears the variables of the detached context.
TEST_F(LibraryTest, ResetStartsTheGlobalsAfresh) {
  rpDetachedContext().Variables().SetVariable(QStringLiteral("x"), TrpValue(1));
  rpResetGlobals();
  EXPECT_EQ(rpDetachedContext().Variables().Count(), 0);
}

}  // namespace
