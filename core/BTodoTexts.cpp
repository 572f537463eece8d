// The task vocabularies, their image indexes, the caption tables and the date texts.
#include "core/BTodo.h"

#include <QDateTime>

#include <array>
#include <limits>
#include <type_traits>
#include <vector>

namespace {

constexpr std::array<const char*, kStatusCount> kStatusTexts = {"Created", "Open", "Waiting",
                                                                "Put on hold", "Cancelled", "OK"};
constexpr std::array<const char*, kPriorityCount> kPriorityTexts = {"-- unknown --", "Low", "Medium", "High",
                                                                    "Urgent"};
constexpr std::array<const char*, kReminderTypeCount> kReminderTypeTexts = {
    "", "Beep", "Sound", "Speech", "Beep & Speech", "Sound & Speech", "Beep & Sound", "Beep, Sound & Speech"};
constexpr std::array<int, kStatusCount> kStatusImages = {26, 29, 28, 27, 49, 30};
constexpr std::array<int, kReminderTypeCount> kReminderTypeImages = {-1, 10, 11, 12, 12, 12, 11, 12};

constexpr std::array<const char*, kColumnCount> kColumnCaptions = {
    "OK",     "ID",    "Title",    "Category", "Priority",  "Created",   "Due",  "Status", "%",  "OK",
    "Link",   "Notes", "Reminder", "Resource", "Flag",      "Days Gone", "Days Left", "Type", "Re"};
constexpr std::array<const char*, kColumnCount> kColumnLetters = {
    "", "", "", "C", "P", "", "", "S", "", "", "", "", "", "", "F", "", "", "T", "R"};

// The texts are made once: every row painted or measured asks for them, and a copy of a
// made text costs no allocation.
template <const auto& Table>
QString TextAt(int32_t index) {
  constexpr size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(Table)>>;
  // Built once per table on first use; each table used with TextAt gets its own array, so later
  // calls only copy a stored text.
  static const std::array<QString, n> texts = [] {
    std::array<QString, n> made;
    for (size_t i = 0; i < n; ++i) made[i] = QString::fromLatin1(Table[i]);
    return made;
  }();
  // A negative or too-large index gives an empty text, so StatusTextOf(6) returns "" rather than
  // reading past the table.
  if (index < 0 || static_cast<size_t>(index) >= n) return {};
  return texts[static_cast<size_t>(index)];
}

// Appends each entry with its table index as its value, so the list follows the table order, and
// the two "OK" column captions stay apart as values 0 and 9.
template <size_t N>
void AddTexts(TStringList& list, const std::array<const char*, N>& table) {
  for (size_t i = 0; i < N; ++i) list.append({QString::fromLatin1(table[i]), static_cast<int>(i)});
}

}  // namespace

// Several fields share their second text: both link fields give "Link", and both completion fields
// give "Completed".
const std::array<TPrintField, kPrintFieldCount> PrintFields = {{
    {"Link image", "Link"},
    {"Link text", "Link"},
    {"Category image", "Category"},
    {"Category text", "Category"},
    {"OK", "OK"},
    {"Date completed", "Completed"},
    {"Date-time completed", "Completed"},
    {"Date created", "Created"},
    {"Date-time created", "Created"},
    {"Date due", "Due"},
    {"Date-time due", "Due"},
    {"Reminder image", "Reminder"},
    {"Date-time reminder text", "Reminder"},
    {"Title", "Title"},
    {"Notes", "Notes"},
    {"Percent", "%"},
    {"Priority image", "Priority"},
    {"Priority text", "Priority"},
    {"Resource", "Resource"},
    {"Status image", "Status"},
    {"Status text", "Status"},
    {"Flag", "Flag"},
    {"ID", "ID"},
    {"Days Gone", "Days Gone"},
    {"Days Left", "Days Left"},
    {"Type image", "Type"},
    {"Type text", "Type"},
    {"Re", "Re"},
}};

QString StatusTextOf(int32_t status) { return TextAt<kStatusTexts>(status); }
QString PriorityTextOf(int32_t priority) { return TextAt<kPriorityTexts>(priority); }
QString ReminderTypeTextOf(int32_t reminderType) { return TextAt<kReminderTypeTexts>(reminderType); }

// The priority value is its own image index: priority 2 gives image 2. Only values outside the
// table give the default.
int PriorityImageIndex(int32_t priority, int defaultIndex) {
  return priority >= 0 && priority < kPriorityCount ? priority : defaultIndex;
}

// Status images are not in order, so they are looked up: status 4 ("Cancelled") gives image 49.
int StatusImageIndex(int32_t status, int defaultIndex) {
  return status >= 0 && status < kStatusCount ? kStatusImages[static_cast<size_t>(status)] : defaultIndex;
}

// Type 0, whose text is empty, gives the default just as an out-of-range type does, so the -1 in
// its slot is never returned; type 4 ("Beep & Speech") gives 12.
int ReminderTypeImageIndex(int32_t reminderType, int defaultIndex) {
  if (reminderType < 1 || reminderType >= kReminderTypeCount) return defaultIndex;
  return kReminderTypeImages[static_cast<size_t>(reminderType)];
}

QString ColumnCaption(int column) { return TextAt<kColumnCaptions>(column); }
QString ColumnLetter(int column) { return TextAt<kColumnLetters>(column); }
// The column, status and priority lists carry the same texts and indexes as the lookup functions
// above.
void FillColumnNames(TStringList& list) { AddTexts(list, kColumnCaptions); }
void FillStatusNames(TStringList& list) { AddTexts(list, kStatusTexts); }
void FillPriorityNames(TStringList& list) { AddTexts(list, kPriorityTexts); }

namespace {

// A list of many tasks shows few distinct days, and the locale's formatting of a date
// costs far more than finding its text again: the last texts made on this thread are
// kept by day, with the locale and format they were made in.
QString ShortDateOf(const QDate& date) {
  const TFormatSettings& settings = FormatSettings();
  struct TEntry {
    qint64 Day = std::numeric_limits<qint64>::min();
    QLocale Locale;
    QString Format;
    QString Text;
  };
  // About eleven years of days; made on a thread's first date, so threads that show no
  // dates carry none of it.
  constexpr size_t kEntries = 4096;
  // One table per thread, so threads never share or lock entries.
  thread_local std::vector<TEntry> cache;
  if (cache.empty()) cache.resize(kEntries);
  const qint64 day = date.toJulianDay();
  // The slot is the day modulo 4096, so days 4096 apart take the same slot and replace each
  // other's text. Day 2460000, for example, lands in slot 2400.
  TEntry& entry = cache[static_cast<size_t>(day) % kEntries];
  // A slot is reused only when its day, format and locale all still match; a changed short-date
  // format or locale makes the text again on the next request.
  if (entry.Day != day || entry.Format != settings.ShortDateFormat || entry.Locale != settings.Locale) {
    entry.Text = settings.FormatDate(date, settings.ShortDateFormat);
    entry.Day = day;
    entry.Locale = settings.Locale;
    entry.Format = settings.ShortDateFormat;
  }
  return entry.Text;
}

}  // namespace

QString ShortDateText(TDateTime value) { return ShortDateOf(DateTime::ToQDate(value)); }

QString DateTimeText(TDateTime value) {
  const TFormatSettings& settings = FormatSettings();
  const QDateTime moment = DateTime::ToQDateTime(value);
  // Goes through the same per-day cache as ShortDateText.
  QString text = ShortDateOf(moment.date());
  // A moment at exactly midnight, to the millisecond, shows its date alone; any other time adds
  // the long time format after a space.
  if (moment.time().msecsSinceStartOfDay() != 0)
    text += QLatin1Char(' ') + settings.FormatTime(moment.time(), settings.LongTimeFormat);
  return text;
}

QString StripTemplatePrefix(const QString& title) {
  static const QString prefix = QStringLiteral("[TEMPLATE]");
  const QString trimmed = title.trimmed();
  // The prefix is matched after trimming and in any case. A title without it comes back unchanged
  // and untrimmed, while "  [template] Weekly " gives "Weekly".
  if (!trimmed.startsWith(prefix, Qt::CaseInsensitive)) return title;
  return trimmed.mid(prefix.size()).trimmed();
}
