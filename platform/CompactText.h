#pragma once
// Text kept as the table files hold it (UTF-8) in one pointer, and turned into a QString
// only when read. A store of 100,000 tasks held some 150,000 texts as UTF-16 strings: twice
// their bytes, with a string per text to build and free. Loaded texts share the arena of
// the store that read them; a text set or copied afterwards owns its bytes.
#include "platform/LargePageBlock.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CompactTextArena;

class CompactText {
public:
  CompactText() noexcept = default;
  explicit CompactText(const QString& text) { Set(text); }
  // A copy owns its bytes, so it may outlive the arena of the text it was copied from.
  CompactText(const CompactText& other) { CopyFrom(other); }
  CompactText(CompactText&& other) { MoveFrom(other); }
  CompactText& operator=(const CompactText& other);
  CompactText& operator=(CompactText&& other);
  CompactText& operator=(const QString& text);
  ~CompactText() { Release(); }

  bool isEmpty() const noexcept { return bits_ == 0; }
  void clear() noexcept { Release(); }
  // Decodes, O(bytes). A text set from a string reads back as that string.
  QString toString() const;
  operator QString() const { return toString(); }

  // Read as the string would be; each decodes, except size and left, which count and
  // decode only the first n units.
  qsizetype size() const noexcept;
  QString left(qsizetype n) const;
  QString mid(qsizetype position, qsizetype n = -1) const { return toString().mid(position, n); }
  QString toUpper() const { return toString().toUpper(); }
  std::string toStdString() const { return toString().toStdString(); }
  bool startsWith(QStringView s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
    return toString().startsWith(s, cs);
  }
  // Whether the text begins with the prefix, ASCII letters compared without regard to
  // case, read in place; no answer where a character compared is not plain ASCII, which
  // the caller compares by the full rules.
  std::optional<bool> BeginsWithAsciiNoCase(QStringView prefix) const noexcept;
  // The first UTF-16 unit (the high half of a surrogate pair), read in place; 0 for an
  // empty text.
  char16_t FirstUnit() const noexcept;
  bool endsWith(QStringView s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const { return toString().endsWith(s, cs); }
  bool endsWith(QLatin1StringView s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
    return toString().endsWith(s, cs);
  }
  CompactText& operator+=(const QString& more) { return *this = toString() + more; }

  // False only for a text set from a string that is not valid UTF-16 (an unpaired
  // surrogate): it is kept as it was given, and Utf8 is empty.
  bool HoldsUtf8() const noexcept { return (bits_ & kTagMask) != kOwnedUtf16; }
  // The bytes as a table file stores them, without a copy.
  QByteArrayView Utf8() const noexcept;
  // Asks the processor for the first bytes ahead of a read: a walk over many texts
  // scattered in memory then waits for several at once instead of one after the other.
  void Prefetch() const noexcept { __builtin_prefetch(reinterpret_cast<const void*>(bits_ & ~kTagMask)); }
  // Where an arena holds the text, else nil. An arena never moves, changes or reuses
  // its bytes while it lives, so two texts of one arena with the same address are the
  // same text: a caller that keeps the address learns "unchanged" without reading it.
  const void* ArenaBytes() const noexcept { return Tag() == kBorrowed ? Entry() : nullptr; }

  // Compare without decoding.
  friend bool operator==(const CompactText& a, const CompactText& b);
  friend bool operator==(const CompactText& a, QStringView b) noexcept;
  friend bool operator==(const CompactText& a, const QString& b) noexcept { return a == QStringView(b); }
  friend bool operator==(const CompactText& a, QLatin1StringView b) noexcept;
  // UTF-8, as Qt reads a C string.
  friend bool operator==(const CompactText& a, const char* utf8);

private:
  friend class CompactTextArena;
  // Low bits of bits_: where the bytes live. The rest is a pointer to a uint32 byte count
  // followed by the bytes (the arena and owned UTF-8), or to a QString.
  static constexpr uintptr_t kBorrowed = 0, kOwnedUtf8 = 1, kOwnedUtf16 = 2, kTagMask = 3;

  void Set(const QString& text);
  void SetUtf8(QByteArrayView validUtf8);
  void CopyFrom(const CompactText& other);
  void MoveFrom(CompactText& other);
  void Release() noexcept;
  uintptr_t Tag() const noexcept { return bits_ & kTagMask; }
  const char* Entry() const noexcept { return reinterpret_cast<const char*>(bits_ & ~kTagMask); }

  uintptr_t bits_ = 0;
};

// The bytes of many texts in a few large blocks. Every text placed here must be gone
// before the arena goes. Not thread-safe; the texts placed may be read from any thread.
class CompactTextArena {
public:
  CompactTextArena() = default;
  CompactTextArena(const CompactTextArena&) = delete;
  CompactTextArena& operator=(const CompactTextArena&) = delete;

  // Bounds the bytes the texts still to be placed may take, so a small file's arena
  // takes no more than that file needs.
  void ExpectAtMost(qsizetype bytes) { expected_ = bytes; }
  // Sets text to the bytes of a table file: UTF-8, or Windows-1252 where they are not
  // valid UTF-8 (kept converted to UTF-8). Empty bytes leave text as it is.
  void Place(QByteArrayView fileBytes, CompactText& text);
  // Bytes taken from the system, for memory figures.
  qsizetype Reserved() const { return reserved_; }

private:
  char* Take(qsizetype size);

  std::vector<TLargePageBlock> blocks_;
  char* free_ = nullptr;
  char* end_ = nullptr;
  qsizetype expected_ = -1;
  qsizetype reserved_ = 0;
};
