/*
 * Checks the fixed texts and tables used to show tasks: status, priority and reminder-type names,
 * image indexes, column captions and letters, print field names, date texts under pinned and
 * changed formats, and removing a template prefix from titles.
 */
#include "TodoTestSupport.h"

// Each name list pairs a text with its value as the object. A value outside the list, such as
// status 6 or priority -1, gives an empty string rather than failing.
TEST(TodoTexts, Vocabularies) {
  TStringList status, priority;
  FillStatusNames(status);
  FillPriorityNames(priority);
  const TStringList expectedStatus = {{"Created", 0}, {"Open", 1},      {"Waiting", 2},
                                      {"Put on hold", 3}, {"Cancelled", 4}, {"OK", 5}};
  const TStringList expectedPriority = {{"-- unknown --", 0}, {"Low", 1}, {"Medium", 2}, {"High", 3}, {"Urgent", 4}};
  EXPECT_EQ(status, expectedStatus);
  EXPECT_EQ(priority, expectedPriority);
  EXPECT_EQ(StatusTextOf(6), QString());
  EXPECT_EQ(PriorityTextOf(-1), QString());
  const QStringList reminder = {"", "Beep", "Sound", "Speech", "Beep & Speech", "Sound & Speech", "Beep & Sound",
                                "Beep, Sound & Speech"};
  // Reminder types 0 to 7 each map to one name, and type 0 has an empty one.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ReminderTypeTextOf(i), reminder[i]);
  TTdTodo t(0);
  t.Status = tsOnHold;
  t.Priority = 2;
  t.ReminderType = 0;
  EXPECT_EQ(t.StatusText(), "Put on hold");
  EXPECT_EQ(t.PriorityText(), "Medium");
  EXPECT_EQ(t.ReminderTypeText(), "");
}

// The second argument is what comes back for a value with no image. Reminder types 0 and 8 return
// it, while priorities 0 to 4 use their own value as the index.
TEST(TodoTexts, ImageIndexes) {
  const int status[] = {26, 29, 28, 27, 49, 30};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(StatusImageIndex(i, -1), status[i]);
  const int reminder[] = {-7, 10, 11, 12, 12, 12, 11, 12, -7};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(ReminderTypeImageIndex(i, -7), reminder[i]) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PriorityImageIndex(i, -1), i);
  EXPECT_EQ(PriorityImageIndex(5, 99), 99);
  EXPECT_EQ(StatusImageIndex(-1, 99), 99);
}

// Each of the 19 column entries carries its own index as object. The letters string uses a dot for
// each column with no letter, so only six columns have one. Index 19, past the end, gives an empty
// string.
TEST(TodoTexts, ColumnAndPrintTables) {
  TStringList columns;
  FillColumnNames(columns);
  ASSERT_EQ(columns.size(), 19);
  const QStringList captions = {"OK",   "ID",    "Title",    "Category", "Priority", "Created",   "Due",
                                "Status", "%",   "OK",       "Link",     "Notes",    "Reminder",  "Resource",
                                "Flag", "Days Gone", "Days Left", "Type", "Re"};
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(columns[i].text, captions[i]);
    EXPECT_EQ(columns[i].object, i);
  }
  QString letters;
  for (int i = 0; i < 19; ++i) letters += ColumnLetter(i).isEmpty() ? QStringLiteral(".") : ColumnLetter(i);
  EXPECT_EQ(letters, "...CP..S......F..TR");
  EXPECT_EQ(ColumnLetter(19), QString());

  // PrintFields is read by index, and each row has a list name and a heading.
  EXPECT_STREQ(PrintFields[0].ListName, "Link image");
  EXPECT_STREQ(PrintFields[6].ListName, "Date-time completed");
  EXPECT_STREQ(PrintFields[6].Heading, "Completed");
  EXPECT_STREQ(PrintFields[12].ListName, "Date-time reminder text");
  EXPECT_STREQ(PrintFields[15].Heading, "%");
  EXPECT_STREQ(PrintFields[27].ListName, "Re");
}

// Only a time of exactly midnight is left out. One second past midnight still prints "00:00", and
// seconds never print.
TEST(TodoTexts, DateTimeTextLeavesOutMidnight) {
  FormatPin formats;
  EXPECT_EQ(DateTimeText(DateTime::EncodeDateTime(2004, 5, 3, 17, 5, 30)), "03.05.2004 17:05");
  EXPECT_EQ(DateTimeText(DateTime::EncodeDate(2004, 5, 3)), "03.05.2004");
  EXPECT_EQ(DateTimeText(DateTime::EncodeDateTime(2004, 5, 3, 0, 0, 1)), "03.05.2004 00:00");
  EXPECT_EQ(ShortDateText(DateTime::EncodeDateTime(2004, 12, 31, 23, 59)), "31.12.2004");
}

// Date texts are kept per day: another format or locale must make them anew.
TEST(TodoTexts, DateTextsFollowAChangeOfFormatOrLocale) {
  const TDateTime day = DateTime::EncodeDateTime(2004, 5, 3, 17, 5);
  const TFormatSettings pinned = PinnedFormats();
  TFormatSettings iso = pinned;
  iso.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
  TFormatSettings named = pinned;
  named.ShortDateFormat = QStringLiteral("d MMM yyyy");
  TFormatSettings namedGerman = named;
  namedGerman.Locale = QLocale(QLocale::German, QLocale::Germany);
  const struct {
    const TFormatSettings& formats;
    const char* date;
  } cases[] = {{pinned, "03.05.2004"}, {iso, "2004-05-03"}, {named, "3 May 2004"},
               {namedGerman, "3 Mai 2004"}, {pinned, "03.05.2004"}};
  // The last case repeats the first, so a date text kept from an earlier format would show up as a
  // failure here.
  for (const auto& c : cases) {
    FormatPin pin(c.formats);
    EXPECT_EQ(ShortDateText(day), c.date);
    EXPECT_EQ(DateTimeText(day), QString::fromLatin1(c.date) + QStringLiteral(" 17:05"));
  }
}

// Formats built from a locale use the short time pattern as the long one, so no time text ever
// carries seconds.
TEST(TodoTexts, LocaleFormatsDropSeconds) {
  const TFormatSettings s = FormatSettingsFromLocale(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(s.LongTimeFormat, s.ShortTimeFormat);
  EXPECT_FALSE(s.LongTimeFormat.contains('s'));
  EXPECT_EQ(s.ShortDayName(1), QLocale(QLocale::German).dayName(1, QLocale::ShortFormat));
}

// The prefix is matched in any letter case, but only at the start after spaces. Spaces around the
// rest are then trimmed. A title with the prefix elsewhere, or a misspelt prefix, comes back
// unchanged, spaces included.
TEST(TodoTexts, StripTemplatePrefix) {
  const struct {
    const char* title;
    const char* expected;
  } cases[] = {
      {"  [template]   Rent  ", "Rent"},
      {"[TEMPLATE]", ""},
      {"[TEMPLATE]Rent", "Rent"},
      {" Rent [TEMPLATE] ", " Rent [TEMPLATE] "},
      {"[TEMPLAT] x", "[TEMPLAT] x"},
  };
  for (const auto& c : cases) EXPECT_EQ(StripTemplatePrefix(c.title), QString(c.expected)) << c.title;
}
