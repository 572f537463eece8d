// Format ids with their MIME types, the registry of the formats tree classes offer and the
// per-tree list of allowed formats.
#include "treeview/LazyTreeClipboard.h"

#include "treeview/LazyStringTree.h"
#include "treeview/LazyTrees.h"

#include <QMetaObject>

#include <algorithm>
#include <array>
#include <mutex>

namespace {

// Descriptions of the sixteen standard formats.
constexpr std::array<const char*, 16> kStandardNames = {
    "Plain text",       "Bitmap",         "Metafile picture", "Symbolic link",   "Data interchange format",
    "Tagged image",     "OEM text",       "Device-independent bitmap",           "Palette",
    "Pen data",         "Audio data",     "Wave audio",       "Unicode text",    "Enhanced metafile",
    "File list",        "Locale"};

// Where the formats of this program travel: the text formats as the desktop's text types.
struct TKnownFormat {
  // The name a format is registered under, matched without regard to case.
  const char* Description;
  const char* MimeType;
};
// The MIME types given to this program's own formats; both rich-text descriptions map to text/rtf,
// so two ids share one MIME type.
constexpr std::array<TKnownFormat, 6> kKnownFormats = {{
    {"Lazy Tree Data", "application/x-lazy-tree-data"},
    {"Lazy Tree Reference", "application/x-lazy-tree-reference"},
    {"HTML Format", "text/html"},
    {"Rich Text Format", "text/rtf"},
    {"Rich Text Format Without Objects", "text/rtf"},
    {"CSV", "text/csv"},
}};

// A registered format at table index i gets id kFirstRegisteredFormat + i, so the first registered
// is 0xC000 and the second 0xC001.
constexpr int kFirstRegisteredFormat = 0xC000;

// The description as first registered, with its case kept, and the MIME type derived from it once.
struct TRegisteredFormat {
  QString Description;
  QString MimeType;
};

// The ids handed out so far; ids are process-wide like the registry.
struct TFormatTable {
  // Guards formats; the registration and both lookups by id take it.
  std::mutex lock;
  QVector<TRegisteredFormat> formats;
};
// A function-local static, built on first use; the language makes that first construction
// thread-safe.
TFormatTable& Formats() {
  static TFormatTable table;
  return table;
}

// Example: "My Format!" lowers to "my format!", the space and '!' become '-', giving
// "application/x-my-format-".
QString MimeTypeFor(const QString& description) {
  for (const TKnownFormat& known : kKnownFormats)
    if (description.compare(QLatin1String(known.Description), Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(known.MimeType);
  // A description such as "image/png" is taken as a MIME type already.
  if (description.contains('/')) return description;
  QString name;
  // Non-ASCII letters and digits also become '-', so the result stays ASCII.
  for (QChar c : description.toLower()) name += c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar('-');
  return QStringLiteral("application/x-") + name;
}

// False when either side is null; QMetaObject::inherits is true for the class itself too.
bool InheritsFrom(const QMetaObject* treeClass, const QMetaObject* ancestor) {
  return treeClass && ancestor && treeClass->inherits(ancestor);
}

}  // namespace

// ---- Format ids -------------------------------------------------------------------------------

int RegisterClipboardFormat(const QString& description) {
  TFormatTable& table = Formats();
  std::lock_guard guard(table.lock);
  // A linear search under the lock; a repeated description in any case returns the id of its first
  // registration.
  for (qsizetype i = 0; i < table.formats.size(); ++i)
    if (table.formats[i].Description.compare(description, Qt::CaseInsensitive) == 0)
      return kFirstRegisteredFormat + static_cast<int>(i);
  table.formats.append({description, MimeTypeFor(description)});
  return kFirstRegisteredFormat + static_cast<int>(table.formats.size() - 1);
}

QString ClipboardFormatName(int format) {
  // Standard ids need no lock: 13 reads kStandardNames[12], "Unicode text".
  if (format >= 1 && format <= 16) return QString::fromLatin1(kStandardNames[static_cast<std::size_t>(format - 1)]);
  TFormatTable& table = Formats();
  std::lock_guard guard(table.lock);
  // Ids below 0xC000 or past the table give an empty string.
  const int i = format - kFirstRegisteredFormat;
  return i >= 0 && i < table.formats.size() ? table.formats[i].Description : QString();
}

QString ClipboardFormatMimeType(int format) {
  // The 8-bit text is this platform's code page, UTF-8, so both text formats are UTF-8;
  // they differ in their content (the 8-bit form quotes fields).
  if (format == CF_TEXT) return QStringLiteral("text/plain");
  if (format == CF_UNICODETEXT) return QStringLiteral("text/plain;charset=utf-8");
  TFormatTable& table = Formats();
  std::lock_guard guard(table.lock);
  const int i = format - kFirstRegisteredFormat;
  return i >= 0 && i < table.formats.size() ? table.formats[i].MimeType : QString();
}

// Each of these registers its description on first call and keeps the id in a function-local
// static; later calls only read it.
int CF_LAZYTREEDATA() {
  static const int id = RegisterClipboardFormat(QStringLiteral("Lazy Tree Data"));
  return id;
}
int CF_LAZYTREEREFERENCE() {
  static const int id = RegisterClipboardFormat(QStringLiteral("Lazy Tree Reference"));
  return id;
}
int CF_HTML() {
  static const int id = RegisterClipboardFormat(QStringLiteral("HTML Format"));
  return id;
}
int CF_RTF() {
  static const int id = RegisterClipboardFormat(QStringLiteral("Rich Text Format"));
  return id;
}
int CF_RTFNOOBJS() {
  static const int id = RegisterClipboardFormat(QStringLiteral("Rich Text Format Without Objects"));
  return id;
}
int CF_CSV() {
  static const int id = RegisterClipboardFormat(QStringLiteral("CSV"));
  return id;
}

// ---- The registry -------------------------------------------------------------------------------

TClipboardFormatList& TClipboardFormatList::Instance() {
  static TClipboardFormatList list;
  return list;
}

void TClipboardFormatList::Add(const TEntry& entry) {
  entries_.append(entry);
  // A stable sort keeps entries of equal priority in the order they were added.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const TEntry& a, const TEntry& b) { return a.Priority < b.Priority; });
}

bool TClipboardFormatList::FindFormat(const QString& description, const QMetaObject*& treeClass, int& format) const {
  // Searching from the end finds the entry with the highest priority for that description, the
  // latest added among equals. When none is found, format is left untouched.
  for (qsizetype i = entries_.size() - 1; i >= 0; --i) {
    if (entries_[i].Description.compare(description, Qt::CaseInsensitive) != 0) continue;
    treeClass = entries_[i].TreeClass;
    format = entries_[i].FormatEtc.Format;
    return true;
  }
  treeClass = nullptr;
  return false;
}

// Results follow the list's ascending priority, so lower numbers come first; a null treeClass
// yields nothing.
QVector<TFormatEtc> TClipboardFormatList::EnumerateFormats(const QMetaObject* treeClass,
                                                           const TClipboardFormats* allowed) const {
  QVector<TFormatEtc> result;
  for (const TEntry& entry : entries_)
    if (InheritsFrom(treeClass, entry.TreeClass) && (!allowed || allowed->Contains(entry.Description)))
      result.append(entry.FormatEtc);
  return result;
}

int RegisterTreeClipboardFormat(const QString& description, const QMetaObject* treeClass, int priority,
                                unsigned mediumType, int index, unsigned aspect) {
  const int format = RegisterClipboardFormat(description);
  // The format record's fields are, in order, id, aspect, index and medium.
  TClipboardFormatList::Instance().Add({description, treeClass, priority, {format, aspect, index, mediumType}});
  return format;
}

void AddTreeClipboardFormat(int format, const QMetaObject* treeClass, int priority) {
  // The description is the id's name, so a standard id gets its standard name (CF_TEXT: "Plain
  // text").
  TClipboardFormatList::Instance().Add(
      {ClipboardFormatName(format), treeClass, priority, {format, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}});
}

void RegisterStandardTreeFormats() {
  static std::once_flag once;
  // call_once makes later calls, from any thread, do nothing.
  std::call_once(once, [] {
    const QMetaObject* base = &TBaseLazyTree::staticMetaObject;
    const QMetaObject* strings = &TCustomLazyStringTree::staticMetaObject;
    // Registered but given no entry, so EnumerateFormats never offers it.
    CF_LAZYTREEREFERENCE();  // known to the system, answered by the data object itself
    // Priorities order the offers: tree data (50) first, then HTML, the two RTF forms, CSV,
    // Unicode text and 8-bit text last (100).
    RegisterTreeClipboardFormat(QStringLiteral("Lazy Tree Data"), base, 50);
    RegisterTreeClipboardFormat(QStringLiteral("HTML Format"), strings, 80);
    RegisterTreeClipboardFormat(QStringLiteral("Rich Text Format Without Objects"), strings, 84);
    RegisterTreeClipboardFormat(QStringLiteral("Rich Text Format"), strings, 85);
    RegisterTreeClipboardFormat(QStringLiteral("CSV"), strings, 90);
    AddTreeClipboardFormat(CF_UNICODETEXT, strings, 95);
    AddTreeClipboardFormat(CF_TEXT, strings, 100);
  });
}

// ---- A tree's allowed formats ---------------------------------------------------------------------

bool TClipboardFormats::Add(const QString& description) {
  const QMetaObject* entryClass = nullptr;
  int format = 0;
  // A description is refused when the registry lacks it or the tree's class does not derive from
  // the entry's class; without a tree object every description is refused.
  if (!TClipboardFormatList::Instance().FindFormat(description, entryClass, format)) return false;
  if (!InheritsFrom(tree_ ? tree_->metaObject() : nullptr, entryClass)) return false;
  // A duplicate counts as accepted but is not stored twice.
  if (Contains(description)) return true;
  list_.append(description);
  // Re-sorted after each insertion so List stays in case-insensitive order.
  std::sort(list_.begin(), list_.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return true;
}

void TClipboardFormats::Assign(const QStringList& descriptions) {
  // Descriptions that Add refuses are dropped without notice.
  list_.clear();
  for (const QString& description : descriptions) Add(description);
}

bool TClipboardFormats::Contains(const QString& description) const {
  return list_.contains(description, Qt::CaseInsensitive);
}
