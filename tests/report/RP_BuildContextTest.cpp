// Each report builds in its own context: what one build leaves (script variables, the
// parser's hooks, the current report, suppressed texts, totals) never reaches another
// report's build, prepared after it or alive beside it.
#include "PageBuildFixture.h"
#include "ReportComponentFixture.h"
#include "report/engine/RP_BuildContext.h"
#include "report/engine/RP_PageBuild.h"

namespace {

class TwoReportsTest : public ReportComponentTest {
protected:
  void SetUp() override {
    ReportComponentTest::SetUp();
    other.SetOwner(&owner);
    other.SetShowProgress(false);
    otherPage = other.AddPage();
    otherPage->UseMargins = 0;
    otherPage->PaperWidth = 2000;
    otherPage->PaperHeight = 2500;
    for (TrpReport* r : {&report, &other}) {
      // ROW: the number of the record, from 1.
      r->OnGetValue = [this](const QString& name, TrpValue& value, bool& handled) {
        if (name.toUpper() != QLatin1String("ROW")) return;
        value = TrpValue(rows->RecNo() + 1);
        handled = true;
      };
    }
  }

  // On the other report's page: a master data band over "Rows" with a text object,
  // and a footer with another.
  TrpMemoView* AddOtherRows(const QString& text, const QString& footer) {
    auto* band = static_cast<TrpBandView*>(otherPage->Add(std::make_unique<TrpBandView>()));
    band->SetBandType(rpBand::MasterData);
    band->Name = QStringLiteral("Data");
    band->SetGeometry(0, 0, 720, 20);
    band->FormatPattern = QStringLiteral("Rows");
    auto* memo = AddOtherMemo(QStringLiteral("Cell"), 0, text);
    if (!footer.isEmpty()) {
      auto* bottom = static_cast<TrpBandView*>(otherPage->Add(std::make_unique<TrpBandView>()));
      bottom->SetBandType(rpBand::MasterFooter);
      bottom->Name = QStringLiteral("Footer");
      bottom->SetGeometry(0, 100, 720, 20);
      AddOtherMemo(QStringLiteral("Total"), 100, footer);
    }
    return memo;
  }
  TrpMemoView* AddOtherMemo(const QString& name, int top, const QString& text) {
    auto* memo = static_cast<TrpMemoView*>(otherPage->Add(std::make_unique<TrpMemoView>()));
    memo->Name = name;
    memo->SetGeometry(0, top, 700, 20);
    memo->Memo = QStringList{text};
    return memo;
  }
  // A footer under the first report's row band.
  void AddFooter(const QString& text) {
    auto* bottom = static_cast<TrpBandView*>(page->Add(std::make_unique<TrpBandView>()));
    bottom->SetBandType(rpBand::MasterFooter);
    bottom->Name = QStringLiteral("Footer");
    bottom->SetGeometry(0, 100, 720, 20);
    auto* memo = static_cast<TrpMemoView*>(page->Add(std::make_unique<TrpMemoView>()));
    memo->Name = QStringLiteral("Total");
    memo->SetGeometry(0, 100, 700, 20);
    memo->Memo = QStringList{text};
  }
  QStringList OtherTexts() {
    QStringList all;
    for (int i = 0; i < other.EMFPages().Count(); ++i) {
      CollectPageTexts texts;
      other.EMFPages().ExportPage(i, texts);
      all << texts.texts;
    }
    return all;
  }

  TrpReport other;
  TrpPage* otherPage = nullptr;
};

TEST_F(TwoReportsTest, AReportPreparedAfterAnotherStartsFromNothingTheFirstLeft) {
  rows->SetRangeEndCount(2);
  TrpMemoView* first = AddRowBand(20, {QStringLiteral("same")});
  first->Flags |= rpMemoFlag::Suppress;
  first->Script = QStringList{QStringLiteral("begin SetArray(Seen, 1, 'first'); Mark := 'first' end")};
  AddFooter(QStringLiteral("[SUM([ROW])]"));
  ASSERT_TRUE(report.PrepareReport()) << windows->log.join(u'\n').toStdString();
  ASSERT_EQ(AllTexts(), (QStringList{QStringLiteral("same"), QStringLiteral("3")}));

  TrpMemoView* second = AddOtherRows(QStringLiteral("same [GETARRAY(Seen, 1)]"), QStringLiteral("[SUM([ROW])]"));
  second->Flags |= rpMemoFlag::Suppress;
  bool pageEnded = false;
  TrpReportHost* firstsDuring = nullptr;
  TrpReportHost* secondsDuring = nullptr;
  other.OnEndPage = [&](int) {
    pageEnded = true;
    firstsDuring = report.Context().CurrentReport();
    secondsDuring = other.Context().CurrentReport();
  };
  ASSERT_TRUE(other.PrepareReport()) << windows->log.join(u'\n').toStdString();

  // The array element and the total are the second build's own: "0" is what a missing
  // element reads as, and 3 counts only its own two records.
  EXPECT_EQ(OtherTexts(), (QStringList{QStringLiteral("same 0"), QStringLiteral("3")}));
  EXPECT_NE(&report.Context(), &other.Context());
  EXPECT_EQ(other.Context().Variables().IndexOf(QStringLiteral("Mark")), -1);
  EXPECT_EQ(report.Context().Variables().Variable(QStringLiteral("Mark")).ToString(), QStringLiteral("first"));
  ASSERT_TRUE(pageEnded);
  EXPECT_EQ(firstsDuring, nullptr);
  EXPECT_NE(secondsDuring, nullptr);
  EXPECT_EQ(other.Context().CurrentReport(), nullptr);  // the build is over

  // The first report prepared again starts afresh too: its suppressed text prints again
  // and the variables of its last build are gone until its script sets them.
  report.Context().Variables().SetVariable(QStringLiteral("Stale"), 1);
  ASSERT_TRUE(report.PrepareReport());
  EXPECT_EQ(AllTexts(), (QStringList{QStringLiteral("same"), QStringLiteral("3")}));
  EXPECT_EQ(report.Context().Variables().IndexOf(QStringLiteral("Stale")), -1);
}

TEST_F(TwoReportsTest, TwoBuildsAliveAtOnceAnswerTheirOwnNames) {
  AddRowBand(20, {QStringLiteral("x")});
  AddOtherRows(QStringLiteral("y"), {});
  MemoryPageSink firstPages, secondPages;
  TrpReportBuild first(report, firstPages, &owner);
  TrpReportBuild second(other, secondPages, &owner);
  first.Begin();
  second.Begin();
  first.PrepPage = 4;
  second.PrepPage = 8;
  auto run = [](TrpReport& r, const char* script) {
    QStringList coded, errors;
    r.Context().Interpreter().CompileScript({QString::fromLatin1(script)}, coded, errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    r.Context().Interpreter().RunScript(coded);
  };
  run(report, "begin Who := 'first'; Page := [PAGE#] end");
  run(other, "begin Who := 'second'; Page := [PAGE#] end");

  EXPECT_EQ(report.Context().CurrentReport(), &first);
  EXPECT_EQ(other.Context().CurrentReport(), &second);
  EXPECT_EQ(report.Context().Parser().Calc(QStringLiteral("Who + STR(Page)")).ToString(), QStringLiteral("first5"));
  EXPECT_EQ(other.Context().Parser().Calc(QStringLiteral("Who + STR(Page)")).ToString(), QStringLiteral("second9"));
  second.End();
  EXPECT_EQ(report.Context().CurrentReport(), &first);  // ending one leaves the other as it was
  EXPECT_EQ(report.Context().Parser().Calc(QStringLiteral("[PAGE#]")).ToInteger(), 5);
  first.End();
  EXPECT_EQ(report.Context().CurrentReport(), nullptr);
}

TEST_F(TwoReportsTest, AssigningADictionaryVariableSetsTheVariableItReads) {
  report.Dictionary.Variables.Append(QStringLiteral("Rate"), QStringLiteral("1 + 1"));
  report.Dictionary.Variables.Append(QStringLiteral(" Group"), QString());
  MemoryPageSink pages;
  TrpReportBuild build(report, pages, &owner);
  const struct {
    const char* name;
    bool isDictionaryVariable;
  } cases[] = {{"Rate", true}, {"RATE", true}, {"Group", false}, {" Group", false}, {"Other", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(build.SetDictionaryVariable(QString::fromLatin1(c.name), 5), c.isDictionaryVariable) << c.name;
  }
  EXPECT_EQ(report.Dictionary.GetValue(QStringLiteral("Rate")).ToInteger(), 5);
  EXPECT_EQ(report.Dictionary.Variables.Value(0), QStringLiteral("1 + 1"));  // the design stays
  EXPECT_EQ(report.Context().Variables().IndexOf(QStringLiteral("Other")), -1);
}

}  // namespace
