// The data dictionary: its stream layouts (current, older tag, legacy) and its lookups
// of variables and fields.
#include "ReportFakes.h"
#include "ReportObjectsSupport.h"
#include "ReportTestSupport.h"
#include "report/engine/RP_DataDictionary.h"
#include "report/engine/RP_Errors.h"

namespace {

// Table1 is an in-memory table owned by the host with fields Name and Qty and one row, Ann and 3.
// The dictionary resolves names through the context, whose current report is the host.
class DataDictionaryTest : public ReportEngineTest {
protected:
  void SetUp() override {
    ReportEngineTest::SetUp();
    context.SetCurrentReport(&host);
    dictionary.SetContext(&context);
    table = new MemoryTable(&host.owner);
    table->setObjectName(QStringLiteral("Table1"));
    table->AddField(QStringLiteral("Name"), TrpFieldType::String);
    table->AddField(QStringLiteral("Qty"), TrpFieldType::Integer);
    table->AddRow({{QStringLiteral("Name"), TrpValue(QStringLiteral("Ann"))}, {QStringLiteral("Qty"), TrpValue(3)}});
    // Names the parser meets are dictionary variables when the dictionary has them.
    context.Parser().OnGetValue = [this](const QString& name, TrpValue& value) {
      if (dictionary.IsVariable(name)) {
        value = dictionary.GetValue(name);
      } else {
        context.DefaultGetValue(name, value);
      }
    };
  }
  // Clears the context's pointer to the host before the fixture members, the host among them, are
  // destroyed.
  void TearDown() override {
    context.SetCurrentReport(nullptr);
    ReportEngineTest::TearDown();
  }

  // Reads at stream version 25 by default. It also demands that the whole buffer is consumed, so a
  // layout read that stops short fails the test.
  void Read(const QByteArray& bytes, int version = 25) {
    ReadBuffer buffer(bytes);
    dictionary.ReadFromStream(buffer, version);
    EXPECT_TRUE(buffer.atEnd());
  }

  FakeHost host;
  MemoryTable* table = nullptr;
  TrpBuildContext context;
  TrpDataDictionary dictionary;
};

// The written stream starts with tag 0xFFFE, then a count of 2 for the two variables. A copy is
// taken before Clear, so reading the bytes back must rebuild all three lists as they were.
TEST_F(DataDictionaryTest, CurrentLayoutRoundTrips) {
  dictionary.Variables.Append(QStringLiteral("Total"), QStringLiteral("Table1.Qty * 2"));
  dictionary.Variables.Append(QStringLiteral(" Group"), QString());
  dictionary.FieldAliases.Append(QStringLiteral("Orders"), QStringLiteral("Table1"));
  dictionary.BandDataSources.Append(QStringLiteral("MasterData1"), QStringLiteral("Orders"));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  dictionary.WriteToStream(buffer);
  const QByteArray bytes = buffer.data();
  EXPECT_EQ(bytes.left(6), Bytes().w(0xFFFE).i(2).data());

  TrpDataDictionary copy = dictionary;
  dictionary.Clear();
  Read(bytes);
  EXPECT_TRUE(dictionary.Variables == copy.Variables);
  EXPECT_TRUE(dictionary.FieldAliases == copy.FieldAliases);
  EXPECT_TRUE(dictionary.BandDataSources == copy.BandDataSources);
}

// Under tag 0xFFFF the leading blank means the opposite. "Group" becomes the category " Group" and
// " Total" becomes the variable "Total". Aliases whose data set does not resolve are dropped. Band
// sources with an empty value are dropped.
TEST_F(DataDictionaryTest, OlderTagSwapsTheBlankAndDropsEmptyEntries) {
  Bytes older;
  older.w(0xFFFF);
  older.i(2).s("Group").s("").s(" Total").s("1");  // categories without, variables with the blank
  older.i(2).s("Table1.Name").s("").s("Nowhere.Field").s("");
  older.i(2).s("Band1").s("").s("Band2").s("Table1");
  Read(older.data());
  ASSERT_EQ(dictionary.Variables.Count(), 2);
  EXPECT_EQ(dictionary.Variables.Name(0), QStringLiteral(" Group"));
  EXPECT_EQ(dictionary.Variables.Name(1), QStringLiteral("Total"));
  ASSERT_EQ(dictionary.FieldAliases.Count(), 1);  // the one that resolves stays
  EXPECT_EQ(dictionary.FieldAliases.Name(0), QStringLiteral("Table1.Name"));
  ASSERT_EQ(dictionary.BandDataSources.Count(), 1);
  EXPECT_EQ(dictionary.BandDataSources.Name(0), QStringLiteral("Band2"));
}

// The untagged layout starts with a count of entries. Each entry is a kind byte, a 32-bit value
// and three length-prefixed strings, followed by a name list. Names flip their blank. Customer
// gets its data set plus its quoted field. A field with no data set stays bare (PAGE#). An empty
// entry gives an empty value.
TEST_F(DataDictionaryTest, LegacyLayoutMapsFieldEntries) {
  Bytes legacy;
  legacy.i(3);
  auto entry = [&legacy](int kind, int value, const char* dataSet, const char* field, const char* alias) {
    legacy.b(kind).i(value);
    for (const char* text : {dataSet, field, alias}) legacy.b(static_cast<int>(qstrlen(text))).raw(QByteArray(text));
  };
  entry(1, 0, "Table1", "Name", "Customer");
  entry(2, 1, "", "PAGE#", "PageNo");
  entry(3, 0, "", "", "Nothing");
  legacy.list({"People", " Customer", " PageNo", " Nothing"});
  Read(legacy.data());
  ASSERT_EQ(dictionary.Variables.Count(), 4);
  EXPECT_EQ(dictionary.Variables.Name(0), QStringLiteral(" People"));
  EXPECT_EQ(dictionary.Variables.Name(1), QStringLiteral("Customer"));
  EXPECT_EQ(dictionary.Variables.Value(1), QStringLiteral("Table1.\"Name\""));
  EXPECT_EQ(dictionary.Variables.Value(2), QStringLiteral("PAGE#"));
  EXPECT_EQ(dictionary.Variables.Value(3), QString());
}

// Huge or negative counts in either layout throw, and so does a list that ends mid-pair. The hex
// dump names the failing input.
TEST_F(DataDictionaryTest, DamagedCountsAreRefused) {
  for (const QByteArray& bytes : {Bytes().w(0xFFFE).i(1000000).data(), Bytes().w(0xFFFE).i(-1).data(),
                                  Bytes().i(50000000).data(), Bytes().w(0xFFFE).i(1).s("a").data()}) {
    ReadBuffer buffer(bytes);
    EXPECT_THROW(dictionary.ReadFromStream(buffer, 25), ErpLoadError) << bytes.toHex().toStdString();
  }
}

// Lookups ignore case. Client reads Ann and opens the closed table once. Double gives 3 * 2 = 6. A
// blank-prefixed category does not answer under its bare name. Orders.Qty reaches Table1 through
// the alias. An engine variable later overrides the stored text.
TEST_F(DataDictionaryTest, VariablesAndFieldsResolveAndAreCached) {
  dictionary.Variables.Append(QStringLiteral(" Group"), QString());
  dictionary.Variables.Append(QStringLiteral("Client"), QStringLiteral("Table1.Name"));
  dictionary.Variables.Append(QStringLiteral("Double"), QStringLiteral("Table1.Qty * 2"));
  dictionary.FieldAliases.Append(QStringLiteral("Orders"), QStringLiteral("Table1"));

  EXPECT_TRUE(dictionary.IsVariable(QStringLiteral("client")));
  EXPECT_EQ(dictionary.GetValue(QStringLiteral("Client")).ToString(), QStringLiteral("Ann"));
  EXPECT_EQ(table->opened, 1);  // the cached field opened its closed data set
  EXPECT_EQ(dictionary.GetValue(QStringLiteral("Double")).ToInteger(), 6);
  EXPECT_FALSE(dictionary.IsVariable(QStringLiteral("Group")));  // a category
  EXPECT_TRUE(dictionary.IsVariable(QStringLiteral("Orders.Qty")));  // through the alias
  EXPECT_EQ(dictionary.GetValue(QStringLiteral("Orders.Qty")).ToInteger(), 3);
  EXPECT_FALSE(dictionary.IsVariable(QStringLiteral("Orders.Missing")));

  // An engine variable of the same name wins over the stored text.
  context.Variables().SetVariable(QStringLiteral("Double"), 99);
  EXPECT_EQ(dictionary.GetValue(QStringLiteral("Double")).ToInteger(), 99);
}

// A reads B, which reads A again, and the lookup ends with "Undefined symbol" rather than
// recursing. D reads C twice and yields 2 + 2 = 4, so a repeated name is not taken as a cycle.
TEST_F(DataDictionaryTest, VariablesNamingEachOtherEndWithUndefinedSymbol) {
  dictionary.Variables.Append(QStringLiteral("A"), QStringLiteral("B"));
  dictionary.Variables.Append(QStringLiteral("B"), QStringLiteral("A + 1"));
  try {
    dictionary.GetValue(QStringLiteral("A"));
    FAIL();
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Undefined symbol"));
  }
  dictionary.Variables.Append(QStringLiteral("C"), QStringLiteral("2"));
  dictionary.Variables.Append(QStringLiteral("D"), QStringLiteral("C + C"));
  EXPECT_EQ(dictionary.GetValue(QStringLiteral("D")).ToInteger(), 4);  // a name used twice is no cycle
}

// The split falls at the last dot outside double quotes. Form1.Table1.Name keeps Form1.Table1 as
// the data set, a quoted field keeps its quotes, and a name with no dot gets an empty data set.
TEST_F(DataDictionaryTest, FieldNamesSplitAtTheLastDotOutsideQuotes) {
  struct Case {
    const char* text;
    const char* dataSet;
    const char* field;
  };
  for (const Case& c : {Case{"Table1.Name", "Table1", "Name"}, Case{"Form1.Table1.Name", "Form1.Table1", "Name"},
                        Case{"Table1.\"Unit.Price\"", "Table1", "\"Unit.Price\""}, Case{"Name", "", "Name"}}) {
    QString dataSet, field;
    TrpDataDictionary::SplitFieldName(QString::fromLatin1(c.text), dataSet, field);
    EXPECT_EQ(dataSet, QString::fromLatin1(c.dataSet)) << c.text;
    EXPECT_EQ(field, QString::fromLatin1(c.field)) << c.text;
  }
}

}  // namespace
