#include "platform/CompactText.h"

#include "platform/FileText.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QUtf8StringView>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype kCountSize = sizeof(uint32_t);
// Large enough that a block serves a thousand tasks or so, small enough that a few texts
// left of a short file do not hold much.
constexpr qsizetype kBlockSize = 256 * 1024;
// The texts of a long list, which a sort reads at random, go in blocks of a large page
// (see TLargePageBlock); a short list's in small blocks, so it takes no more than it needs.
constexpr qsizetype kLargeBlockSize = TLargePageBlock::kLargePage;

uint32_t EntrySize(const char* entry) {
  uint32_t size;
  std::memcpy(&size, entry, sizeof size);
  return size;
}

void FillEntry(char* entry, QByteArrayView bytes) {
  const auto size = static_cast<uint32_t>(bytes.size());
  std::memcpy(entry, &size, sizeof size);
  std::memcpy(entry + kCountSize, bytes.data(), static_cast<size_t>(bytes.size()));
}

// Room for an entry, rounded so the next one starts on four bytes and its pointer has
// two bits free for the tag.
qsizetype EntryRoom(qsizetype bytes) { return (kCountSize + bytes + 3) & ~qsizetype(3); }

}  // namespace

CompactText& CompactText::operator=(const CompactText& other) {
  if (this != &other) {
    CompactText copy(other);
    std::swap(bits_, copy.bits_);
  }
  return *this;
}

CompactText& CompactText::operator=(CompactText&& other) {
  if (this != &other) {
    CompactText taken(std::move(other));
    std::swap(bits_, taken.bits_);
  }
  return *this;
}

CompactText& CompactText::operator=(const QString& text) {
  CompactText set(text);
  std::swap(bits_, set.bits_);
  return *this;
}

void CompactText::Set(const QString& text) {
  if (text.isEmpty()) return;
  if (!text.isValidUtf16()) {
    // UTF-8 has no form for it; the file gets what the writer makes of the string.
    bits_ = reinterpret_cast<uintptr_t>(new QString(text)) | kOwnedUtf16;
    return;
  }
  SetUtf8(text.toUtf8());
}

void CompactText::SetUtf8(QByteArrayView validUtf8) {
  if (validUtf8.isEmpty()) return;
  char* entry = new char[static_cast<size_t>(kCountSize + validUtf8.size())];
  FillEntry(entry, validUtf8);
  bits_ = reinterpret_cast<uintptr_t>(entry) | kOwnedUtf8;
}

void CompactText::CopyFrom(const CompactText& other) {
  if (other.Tag() == kOwnedUtf16)
    bits_ = reinterpret_cast<uintptr_t>(new QString(*reinterpret_cast<const QString*>(other.Entry()))) | kOwnedUtf16;
  else
    SetUtf8(other.Utf8());
}

void CompactText::MoveFrom(CompactText& other) {
  // Borrowed bytes stay with their arena: the new owner may outlive it.
  if (other.bits_ != 0 && other.Tag() == kBorrowed) return CopyFrom(other);
  bits_ = other.bits_;
  other.bits_ = 0;
}

void CompactText::Release() noexcept {
  if (Tag() == kOwnedUtf8) delete[] Entry();
  else if (Tag() == kOwnedUtf16) delete reinterpret_cast<const QString*>(Entry());
  bits_ = 0;
}

QByteArrayView CompactText::Utf8() const noexcept {
  if (bits_ == 0 || Tag() == kOwnedUtf16) return {};
  return QByteArrayView(Entry() + kCountSize, EntrySize(Entry()));
}

QString CompactText::toString() const {
  if (Tag() == kOwnedUtf16) return *reinterpret_cast<const QString*>(Entry());
  return DecodeFileText(Utf8());
}

QString CompactText::left(qsizetype n) const {
  if (n < 0) return toString();  // as QString::left
  if (Tag() == kOwnedUtf16) return reinterpret_cast<const QString*>(Entry())->left(n);
  const QByteArrayView bytes = Utf8();
  // The bytes of the first n units; a four-byte sequence gives two.
  qsizetype end = 0, units = 0;
  while (end < bytes.size() && units < n) {
    const auto lead = static_cast<unsigned char>(bytes[end]);
    end += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    units += lead < 0xF0 ? 1 : 2;
  }
  QString text = DecodeFileText(bytes.first(std::min(end, bytes.size())));
  if (text.size() > n) text.truncate(n);  // half of a surrogate pair, as QString::left
  return text;
}

namespace {

char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// The prefix against units read one at a time; no answer at the first unit of either
// that is not ASCII.
template <typename Unit>
std::optional<bool> AsciiBeginning(QStringView prefix, qsizetype available, const Unit& unitAt) {
  for (qsizetype i = 0; i < prefix.size(); ++i) {
    const char16_t wanted = prefix[i].unicode();
    if (wanted >= 0x80) return std::nullopt;
    if (i >= available) return false;
    const char16_t unit = unitAt(i);
    if (unit >= 0x80) return std::nullopt;
    if (FoldAscii(unit) != FoldAscii(wanted)) return false;
  }
  return true;
}

}  // namespace

std::optional<bool> CompactText::BeginsWithAsciiNoCase(QStringView prefix) const noexcept {
  if (Tag() == kOwnedUtf16) {
    const QString& text = *reinterpret_cast<const QString*>(Entry());
    return AsciiBeginning(prefix, text.size(), [&text](qsizetype i) { return text[i].unicode(); });
  }
  // Up to the first byte that is not ASCII, bytes and units are one.
  const QByteArrayView bytes = Utf8();
  return AsciiBeginning(prefix, bytes.size(),
                        [&bytes](qsizetype i) { return static_cast<char16_t>(static_cast<unsigned char>(bytes[i])); });
}

char16_t CompactText::FirstUnit() const noexcept {
  if (bits_ == 0) return 0;
  if (Tag() == kOwnedUtf16) {
    const QString& text = *reinterpret_cast<const QString*>(Entry());
    return text.isEmpty() ? 0 : text.front().unicode();
  }
  // The bytes are valid UTF-8: the first sequence is whole.
  const QByteArrayView bytes = Utf8();
  if (bytes.isEmpty()) return 0;
  const auto byte = [&bytes](qsizetype i) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i])); };
  const char32_t lead = byte(0);
  if (lead < 0x80) return static_cast<char16_t>(lead);
  if (lead < 0xE0) return static_cast<char16_t>((lead & 0x1F) << 6 | (byte(1) & 0x3F));
  if (lead < 0xF0) return static_cast<char16_t>((lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F));
  const char32_t point = (lead & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
  return QChar::highSurrogate(point);
}

qsizetype CompactText::size() const noexcept {
  if (Tag() == kOwnedUtf16) return reinterpret_cast<const QString*>(Entry())->size();
  // Every byte that is not a continuation begins a unit; a four-byte sequence gives two.
  qsizetype units = 0;
  for (const char b : Utf8()) {
    const auto c = static_cast<unsigned char>(b);
    units += (c & 0xC0) != 0x80;
    units += c >= 0xF0;
  }
  return units;
}

bool operator==(const CompactText& a, const CompactText& b) {
  if (a.HoldsUtf8() && b.HoldsUtf8()) return a.Utf8() == b.Utf8();
  return QAnyStringView::equal(a.toString(), b.toString());
}

bool operator==(const CompactText& a, QStringView b) noexcept {
  if (!a.HoldsUtf8()) return *reinterpret_cast<const QString*>(a.Entry()) == b;
  const QByteArrayView bytes = a.Utf8();
  // Every UTF-8 byte gives at most one UTF-16 unit, and every unit takes a byte or more.
  if (b.size() > bytes.size() || 3 * b.size() < bytes.size()) return false;
  // The bytes are valid UTF-8 (checked when they came in): each sequence is decoded and
  // compared with its unit or surrogate pair in place, as a re-sort checks every title.
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = s + bytes.size();
  const char16_t* u = b.utf16();
  const char16_t* const uEnd = u + b.size();
  while (s < end) {
    const unsigned c = *s;
    char32_t code;
    if (c < 0x80) {
      code = c;
      s += 1;
    } else if (c < 0xE0) {
      code = (c & 0x1F) << 6 | (s[1] & 0x3F);
      s += 2;
    } else if (c < 0xF0) {
      code = (c & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F);
      s += 3;
    } else {
      code = (c & 0x07) << 18 | (s[1] & 0x3F) << 12 | (s[2] & 0x3F) << 6 | (s[3] & 0x3F);
      s += 4;
    }
    if (code < 0x10000) {
      if (u == uEnd || *u++ != code) return false;
    } else {
      if (uEnd - u < 2 || u[0] != char16_t(0xD800 + ((code - 0x10000) >> 10)) ||
          u[1] != char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)))
        return false;
      u += 2;
    }
  }
  return u == uEnd;
}

bool operator==(const CompactText& a, QLatin1StringView b) noexcept {
  if (!a.HoldsUtf8()) return *reinterpret_cast<const QString*>(a.Entry()) == b;
  return QAnyStringView::equal(QUtf8StringView(a.Utf8().data(), a.Utf8().size()), b);
}

bool operator==(const CompactText& a, const char* utf8) {
  if (!a.HoldsUtf8()) return *reinterpret_cast<const QString*>(a.Entry()) == QString::fromUtf8(utf8);
  return a.Utf8() == QByteArrayView(utf8 ? utf8 : "");
}

void CompactTextArena::Place(QByteArrayView fileBytes, CompactText& text) {
  if (fileBytes.isEmpty()) return;
  QByteArray converted;
  if (!IsFileUtf8(fileBytes)) {
    converted = DecodeFileText(fileBytes).toUtf8();
    fileBytes = converted;
  }
  char* entry = Take(fileBytes.size());
  FillEntry(entry, fileBytes);
  text.Release();
  text.bits_ = reinterpret_cast<uintptr_t>(entry) | CompactText::kBorrowed;
}

char* CompactTextArena::Take(qsizetype size) {
  const qsizetype room = EntryRoom(size);
  if (expected_ >= 0) expected_ = std::max<qsizetype>(0, expected_ - room);
  if (end_ - free_ < room) {
    // A long text gets a block of its own, and the block being filled stays open.
    const qsizetype blockSize = expected_ >= 4 * kLargeBlockSize ? kLargeBlockSize : kBlockSize;
    const bool alone = room > kBlockSize / 4;
    const qsizetype capacity = alone ? room : std::clamp(expected_ < 0 ? blockSize : expected_ + room, room, blockSize);
    blocks_.emplace_back(static_cast<size_t>(capacity));
    char* block = reinterpret_cast<char*>(blocks_.back().data());
    reserved_ += static_cast<qsizetype>(blocks_.back().size());
    if (alone) return block;
    free_ = block;
    end_ = free_ + blocks_.back().size();
  }
  char* entry = free_;
  free_ += room;
  return entry;
}
