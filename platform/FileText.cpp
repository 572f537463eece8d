#include "platform/FileText.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t* DecodeCp1252(QByteArrayView bytes, char16_t* out) {
  for (const char b : bytes) {
    const auto c = static_cast<unsigned char>(b);
    *out++ = (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : char16_t(c);
  }
  return out;
}

// One sequence of two to four bytes at s (its lead byte 0x80 or above): its code point,
// with s moved past it; false for what strict UTF-8 refuses (overlong forms, surrogates,
// cut sequences, code points past U+10FFFF).
inline bool ReadMultiByte(const unsigned char*& s, const unsigned char* end, unsigned& code) {
  auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  const unsigned c = *s;
  if (c >= 0xC2 && c < 0xE0) {
    if (end - s < 2 || !continuation(s[1])) return false;
    code = (c & 0x1F) << 6 | (s[1] & 0x3F);
    s += 2;
  } else if (c >= 0xE0 && c < 0xF0) {
    if (end - s < 3 || !continuation(s[1]) || !continuation(s[2])) return false;
    code = (c & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F);
    if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)) return false;
    s += 3;
  } else if (c >= 0xF0 && c < 0xF5) {
    if (end - s < 4 || !continuation(s[1]) || !continuation(s[2]) || !continuation(s[3])) return false;
    code = (c & 0x07) << 18 | (s[1] & 0x3F) << 12 | (s[2] & 0x3F) << 6 | (s[3] & 0x3F);
    if (code < 0x10000 || code > 0x10FFFF) return false;
    s += 4;
  } else {
    return false;
  }
  return true;
}

// Strict UTF-8 to UTF-16 in one pass, sixteen bytes at a time where the text is ASCII
// up to the next accented letter: loading a large task file is mostly this. nullptr
// for bytes that are not UTF-8 (overlong forms, surrogates, cut sequences).
char16_t* DecodeUtf8(QByteArrayView bytes, char16_t* out) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = s + bytes.size();
  while (s < end) {
#ifdef __SSE2__
    // Widening all sixteen is safe: out never runs ahead of s, and the caller's room
    // is one unit a byte. Only the ASCII ones are kept.
    while (end - s >= 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      const __m128i zero = _mm_setzero_si128();
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(chunk, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(chunk, zero));
      const int high = _mm_movemask_epi8(chunk);
      const int ascii = high ? __builtin_ctz(static_cast<unsigned>(high)) : 16;
      s += ascii;
      out += ascii;
      if (ascii < 16) break;
    }
#endif
    while (end - s >= 8) {
      uint64_t word;
      std::memcpy(&word, s, 8);
      if (word & 0x8080808080808080ULL) break;
      for (int i = 0; i < 8; ++i) out[i] = s[i];
      s += 8;
      out += 8;
    }
    if (s == end) break;
    if (*s < 0x80) {
      *out++ = static_cast<char16_t>(*s++);
      continue;
    }
    unsigned code = 0;
    if (!ReadMultiByte(s, end, code)) return nullptr;
    if (code < 0x10000) {
      *out++ = static_cast<char16_t>(code);
    } else {
      *out++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      *out++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// The checks of DecodeUtf8 without its output: what the arena of a store runs over every
// text it keeps.
bool IsStrictUtf8(QByteArrayView bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = s + bytes.size();
  while (s < end) {
#ifdef __SSE2__
    while (end - s >= 16) {
      const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
      if (high) {
        s += __builtin_ctz(static_cast<unsigned>(high));
        break;
      }
      s += 16;
    }
#endif
    while (end - s >= 8) {
      uint64_t word;
      std::memcpy(&word, s, 8);
      if (word & 0x8080808080808080ULL) break;
      s += 8;
    }
    if (s == end) break;
    if (*s < 0x80) {
      ++s;
      continue;
    }
    unsigned code = 0;
    if (!ReadMultiByte(s, end, code)) return false;
  }
  return true;
}

// Large enough that a block serves a few hundred tasks, small enough that a few texts
// left over from a big file do not keep much memory alive.
constexpr qsizetype kBlockUnits = 32 * 1024;

}  // namespace

char16_t* DecodeFileTextInto(QByteArrayView bytes, char16_t* out) {
  if (char16_t* end = DecodeUtf8(bytes, out)) return end;
  return DecodeCp1252(bytes, out);
}

QString DecodeFileText(QByteArrayView bytes) {
  QString text;
  if (bytes.isEmpty()) return text;
  text = QString(bytes.size(), Qt::Uninitialized);
  char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
  text.truncate(DecodeFileTextInto(bytes, begin) - begin);
  return text;
}

#if defined(__x86_64__) || defined(__i386__)
// The same rule sixteen bytes at a time without a branch per character (the lookup
// method of Keiser and Lemire, "Validating UTF-8 in less than one instruction per byte"):
// each byte and its predecessor index three tables of the errors they can begin, and a
// byte two or three after a lead of three or four must continue it. Loading a large task
// file is mostly text in which a non-ASCII letter comes every few words, where the
// scalar check stopped at each.
namespace utf8simd {

constexpr uint8_t kTooShort = 1 << 0;   // a lead not followed by a continuation
constexpr uint8_t kTooLong = 1 << 1;    // a continuation after ASCII
constexpr uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr uint8_t kTooLarge = 1 << 3;   // F4 90.., F5..
constexpr uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr uint8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr uint8_t kTooLarge1000 = 1 << 6;
constexpr uint8_t kOverlong4 = 1 << 6;  // F0 80..8F
constexpr uint8_t kTwoConts = 1 << 7;   // a continuation after a continuation (checked below)
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

__attribute__((target("ssse3"))) inline __m128i Lookup(__m128i nibbles, __m128i table) {
  return _mm_shuffle_epi8(table, nibbles);
}

__attribute__((target("ssse3"))) inline __m128i Table(uint8_t a0, uint8_t a1, uint8_t a2, uint8_t a3, uint8_t a4,
                                                      uint8_t a5, uint8_t a6, uint8_t a7, uint8_t a8, uint8_t a9,
                                                      uint8_t a10, uint8_t a11, uint8_t a12, uint8_t a13,
                                                      uint8_t a14, uint8_t a15) {
  return _mm_setr_epi8(char(a0), char(a1), char(a2), char(a3), char(a4), char(a5), char(a6), char(a7), char(a8),
                       char(a9), char(a10), char(a11), char(a12), char(a13), char(a14), char(a15));
}

// The errors of each byte of input, given the sixteen before it.
__attribute__((target("ssse3"))) inline __m128i Errors(__m128i input, __m128i previous) {
  const __m128i low4 = _mm_set1_epi8(0x0F);
  const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
  const __m128i byte1High = Lookup(
      _mm_and_si128(_mm_srli_epi16(prev1, 4), low4),
      Table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTwoConts, kTwoConts,
            kTwoConts, kTwoConts, kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
            kTooShort | kTooLarge | kTooLarge1000 | kOverlong4));
  const __m128i byte1Low = Lookup(
      _mm_and_si128(prev1, low4),
      Table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry, kCarry | kTooLarge,
            kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
            kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
            kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
            kCarry | kTooLarge | kTooLarge1000 | kSurrogate, kCarry | kTooLarge | kTooLarge1000,
            kCarry | kTooLarge | kTooLarge1000));
  const __m128i byte2High = Lookup(
      _mm_and_si128(_mm_srli_epi16(input, 4), low4),
      Table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
            kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
            kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
            kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
            kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort));
  const __m128i special = _mm_and_si128(_mm_and_si128(byte1High, byte1Low), byte2High);
  // Two and three bytes after a lead of three or four bytes must be continuations; a
  // continuation after a continuation (kTwoConts) is right there and only there.
  const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
  const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
  const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(char(0xE0 - 0x80)));
  const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(char(0xF0 - 0x80)));
  const __m128i mustContinue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(char(0x80)));
  return _mm_xor_si128(mustContinue, special);
}

__attribute__((target("ssse3"))) bool IsUtf8(QByteArrayView bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype size = bytes.size();
  __m128i previous = _mm_setzero_si128();
  __m128i error = _mm_setzero_si128();
  qsizetype at = 0;
  for (; at + 16 <= size; at += 16) {
    const __m128i input = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
    // ASCII after whole sequences needs no look-up.
    if (_mm_movemask_epi8(_mm_or_si128(input, previous)) == 0) {
      previous = input;
      continue;
    }
    error = _mm_or_si128(error, Errors(input, previous));
    previous = input;
  }
  // The rest, padded with NULs: a sequence cut by the end meets a NUL, which is no
  // continuation. A text that ends on a block's edge gets a block of NULs for that.
  alignas(16) unsigned char tail[16] = {};
  if (size > at) std::memcpy(tail, s + at, static_cast<size_t>(size - at));
  error = _mm_or_si128(error, Errors(_mm_load_si128(reinterpret_cast<const __m128i*>(tail)), previous));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(error, _mm_setzero_si128())) == 0xFFFF;
}

}  // namespace utf8simd

bool IsFileUtf8(QByteArrayView bytes) noexcept {
  static const bool wide = __builtin_cpu_supports("ssse3");
  return wide ? utf8simd::IsUtf8(bytes) : IsStrictUtf8(bytes);
}
#else
bool IsFileUtf8(QByteArrayView bytes) noexcept { return IsStrictUtf8(bytes); }
#endif

QByteArray EncodeFileText(const QString& text) { return text.toUtf8(); }

#if !VELMORA_SHARED_TEXT_BLOCKS
QString FileTextPool::Decode(QByteArrayView bytes, qsizetype) { return DecodeFileText(bytes); }
#else
QString FileTextPool::Decode(QByteArrayView bytes, qsizetype atMost) {
  if (bytes.isEmpty()) return {};
  // Room for the text and the terminating zero QString expects after its data.
  const qsizetype need = bytes.size() + 1;
  if (need > kBlockUnits / 4) return DecodeFileText(bytes);
  if (end_ - free_ < need) {
    const qsizetype later = atMost == kUnbounded ? kBlockUnits : std::min(atMost, kBlockUnits);
    const qsizetype capacity = std::clamp(need + later, need, kBlockUnits);
    block_ = QString::DataPointer(QTypedArrayData<char16_t>::allocate(capacity));
    free_ = block_.data();
    end_ = free_ + block_.allocatedCapacity();
  }
  char16_t* const text = free_;
  char16_t* const textEnd = DecodeFileTextInto(bytes, text);
  *textEnd = u'\0';
  free_ = textEnd + 1;
  block_.d_ptr()->ref();
  return QString(QString::DataPointer(block_.d_ptr(), text, textEnd - text));
}
#endif
