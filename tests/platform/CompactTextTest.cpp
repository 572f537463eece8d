#include "platform/BinaryStream.h"
#include "platform/CompactText.h"
#include "platform/FileText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <QStringList>

#include <memory>
#include <random>
#include <vector>

namespace {

// Texts a task may hold, with the characters that take one, two, three and four UTF-8
// bytes, a NUL inside, a leading byte-order mark, a noncharacter, and a long one.
QStringList SampleStrings() {
  return {QString(),
          QStringLiteral("plain"),
          QString::fromUtf8("Grüße an Jürgen"),
          QString::fromUtf8("€ 20 – 日本語"),
          QString::fromUtf8("emoji 😀 in the 𝄞 middle"),
          QString::fromUtf8("Übersicht"),
          QString::fromUtf8("😀 first"),
          QString::fromUtf16(u"nul\0inside", 10),
          QString(QChar(0xFEFF)) + QStringLiteral("after a mark"),
          QString(QChar(0xFFFE)),
          QString::fromUtf8("line\r\nbreaks\n"),
          QString::fromUtf8("ä").repeated(300000)};
}

// Strings that are not valid UTF-16: UTF-8 has no form for them, and they are kept.
QStringList UnpairedSurrogates() {
  return {QString(QChar(0xD800)), QStringLiteral("tail ") + QChar(0xDBFF), QString(QChar(0xDC00)) + QStringLiteral("x")};
}

// Whether the table files' decoder read the bytes as UTF-8: only Windows-1252 gives one
// unit a byte where a byte is not ASCII.
bool DecodedAsUtf8(QByteArrayView bytes) {
  bool ascii = true;
  for (const char b : bytes) ascii = ascii && static_cast<unsigned char>(b) < 0x80;
  return ascii || DecodeFileText(bytes).size() != bytes.size();
}

}  // namespace

TEST(IsFileUtf8, AgreesWithTheDecoderOnEveryShortSequence) {
  // Every one- and two-byte sequence, every three-byte one that starts with a lead byte,
  // and each of them again where it crosses or ends at the edge of a sixteen-byte block,
  // where the wide checks hand over.
  const QByteArray ascii16(16, 'a'), ascii8(8, 'b');
  const auto across = [](QByteArrayView bytes, qsizetype before) {
    return QByteArray(before, 'c') + bytes.toByteArray() + QByteArray(32, 'd');
  };
  const auto check = [&](QByteArrayView bytes) {
    const bool expected = DecodedAsUtf8(bytes);
    if (IsFileUtf8(bytes) != expected) {
      ADD_FAILURE() << "bytes " << bytes.toByteArray().toHex(' ').constData() << ": decoder "
                    << (expected ? "UTF-8" : "1252");
      return false;
    }
    return true;
  };
  for (int a = 0; a < 256; ++a) {
    const char one[] = {char(a)};
    if (!check(QByteArrayView(one, 1))) return;
    for (int b = 0; b < 256; ++b) {
      const char two[] = {char(a), char(b)};
      if (!check(QByteArrayView(two, 2))) return;
      if (!check(ascii16 + QByteArray(two, 2) + ascii8) || !check(across(QByteArrayView(two, 2), 15)) ||
          !check(ascii16.left(14) + QByteArray(two, 2)))
        return;
      if (a < 0xC0) continue;
      for (int c = 0; c < 256; ++c) {
        const char three[] = {char(a), char(b), char(c)};
        if (!check(QByteArrayView(three, 3))) return;
        if (a >= 0xE0 && (!check(across(QByteArrayView(three, 3), 14)) || !check(across(QByteArrayView(three, 3), 15))))
          return;
      }
    }
  }
  // Four-byte sequences: every lead from F0, with continuations at the edges of the
  // planes and outside them.
  const int edges[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0xBF, 0xC0, 0xFF};
  for (int a = 0xF0; a < 0x100; ++a)
    for (int b : edges)
      for (int c : edges)
        for (int d : edges) {
          const char four[] = {char(a), char(b), char(c), char(d)};
          if (!check(QByteArrayView(four, 4)) || !check(ascii16 + QByteArray(four, 4)) ||
              !check(across(QByteArrayView(four, 4), 13)) || !check(ascii16.left(12) + QByteArray(four, 4)))
            return;
        }
}

TEST(CompactText, ReadsBackWhatWasSet) {
  for (const QString& text : SampleStrings() + UnpairedSurrogates()) {
    const CompactText compact(text);
    EXPECT_EQ(compact.toString(), text) << text.left(40).toStdString();
    EXPECT_EQ(QString(compact), text);
    EXPECT_EQ(compact.isEmpty(), text.isEmpty());
    EXPECT_EQ(compact.size(), text.size());
    EXPECT_EQ(compact.FirstUnit(), text.isEmpty() ? u'\0' : text.front().unicode());
    // Copied, moved and assigned, it stays the same text.
    CompactText copy = compact;
    CompactText moved = std::move(copy);
    CompactText assigned;
    assigned = moved;
    EXPECT_EQ(assigned.toString(), text);
  }
}

TEST(CompactText, WritesWhatTheWriterMakesOfTheString) {
  // A saved text is the same bytes whether it was kept as a string or compact.
  for (const QString& text : SampleStrings() + UnpairedSurrogates()) {
    BinaryWriter asString, asCompact;
    asString.WriteString(text);
    asCompact.WriteCompactText(CompactText(text));
    EXPECT_EQ(asCompact.Take(), asString.Take()) << text.left(40).toStdString();
  }
}

TEST(CompactText, ReadsAsTheStringWould) {
  const QStringList samples = SampleStrings() + UnpairedSurrogates();
  for (const QString& text : samples) {
    const CompactText compact(text);
    const std::string shown = text.left(40).toStdString();
    // Every cut around the first 40 units, so a cut between a surrogate pair's halves is
    // among them.
    for (qsizetype n = -1; n <= std::min<qsizetype>(text.size() + 1, 40); ++n)
      ASSERT_EQ(compact.left(n), text.left(n)) << shown << " left " << n;
    EXPECT_EQ(compact.mid(3), text.mid(3)) << shown;
    EXPECT_EQ(compact.toUpper(), text.toUpper()) << shown;
    EXPECT_EQ(compact.toStdString(), text.toStdString());
    EXPECT_EQ(compact.startsWith(text.left(3), Qt::CaseInsensitive), true) << shown;
    EXPECT_EQ(compact.endsWith(text.right(2)), true) << shown;
    for (const QString& other : samples) {
      const bool same = text == other;
      EXPECT_EQ(compact == other, same) << shown << " / " << other.left(40).toStdString();
      EXPECT_EQ(other == compact, same);
      EXPECT_EQ(compact != QStringView(other), !same);
      EXPECT_EQ(compact == CompactText(other), same);
    }
  }
  EXPECT_TRUE(CompactText(QString::fromUtf8("Grüße")) == "Grüße") << "a C string is UTF-8";
  EXPECT_TRUE(CompactText(QStringLiteral("abc")) == QLatin1String("abc"));
  EXPECT_FALSE(CompactText(QStringLiteral("abc")) == QLatin1String("abd"));

  CompactText grown(QStringLiteral("Call"));
  grown += QStringLiteral(" the bank");
  EXPECT_EQ(grown, QStringLiteral("Call the bank"));
  grown.clear();
  EXPECT_TRUE(grown.isEmpty());
}

TEST(CompactText, AnAsciiBeginningIsAnsweredAsTheStringWouldAnswerIt) {
  // Prefixes of every sample, as typed and in the other case, and a few that are not.
  const QStringList samples = SampleStrings() + UnpairedSurrogates();
  QStringList prefixes = {QStringLiteral("x"), QStringLiteral("Call the bankX"), QStringLiteral("ü")};
  for (const QString& text : samples)
    for (qsizetype n = 1; n <= std::min<qsizetype>(text.size(), 6); ++n)
      prefixes << text.left(n) << text.left(n).toUpper() << text.left(n).toLower();
  for (const QString& text : samples) {
    const CompactText compact(text);
    for (const QString& prefix : prefixes) {
      const std::optional<bool> answer = compact.BeginsWithAsciiNoCase(prefix);
      const bool asciiOnly = std::all_of(prefix.begin(), prefix.end(), [](QChar c) { return c.unicode() < 0x80; }) &&
                             std::all_of(text.begin(), text.begin() + std::min(text.size(), prefix.size()),
                                         [](QChar c) { return c.unicode() < 0x80; });
      if (asciiOnly) {
        EXPECT_TRUE(answer.has_value()) << text.left(40).toStdString() << " / " << prefix.toStdString();
      }
      if (answer) {
        EXPECT_EQ(*answer, text.startsWith(prefix, Qt::CaseInsensitive))
            << text.left(40).toStdString() << " / " << prefix.toStdString();
      }
    }
  }
  EXPECT_EQ(CompactText().BeginsWithAsciiNoCase(u"a"), false);
}

TEST(CompactTextArena, PlacesWhatTheFileDecoderReads) {
  // Bytes as a table file holds them: UTF-8, Windows-1252, and what is only almost UTF-8.
  const std::vector<QByteArray> fileTexts = {
      QByteArray("plain"),
      QString::fromUtf8("Grüße 😀").toUtf8(),
      QByteArray("caf\xe9"),                  // 1252
      QByteArray("\x80 and \x9f"),            // 1252's own letters, not Latin-1
      QByteArray("\xc0\x80"),                 // an overlong NUL
      QByteArray("\xed\xa0\x80"),             // a surrogate's UTF-8 form
      QByteArray("cut \xe2\x82"),             // a sequence cut at the end
      QByteArray("nul\0inside", 10),
      QByteArray("\xef\xbb\xbf" "mark"),
      QByteArray(400000, 'x') + "\xe9",       // longer than a block, and 1252
      QByteArray(40, 'y'),
  };
  std::vector<CompactText> placed(fileTexts.size());
  std::vector<CompactText> copies;
  {
    CompactTextArena arena;
    arena.ExpectAtMost(64);
    for (size_t i = 0; i < fileTexts.size(); ++i) arena.Place(fileTexts[i], placed[i]);
    for (size_t i = 0; i < fileTexts.size(); ++i) {
      const QString expected = DecodeFileText(fileTexts[i]);
      EXPECT_EQ(placed[i].toString(), expected) << i;
      EXPECT_EQ(placed[i].Utf8(), expected.toUtf8()) << i << ": what a save writes";
    }
    for (const CompactText& text : placed) copies.push_back(text);
    for (CompactText& text : placed) text = CompactText();  // nothing may outlive the arena
  }
  for (size_t i = 0; i < fileTexts.size(); ++i) EXPECT_EQ(copies[i].toString(), DecodeFileText(fileTexts[i])) << i;
}

TEST(CompactTextArena, EmptyBytesLeaveTheTextAsItIs) {
  CompactTextArena arena;
  CompactText text(QStringLiteral("kept"));
  arena.Place(QByteArrayView(), text);
  EXPECT_EQ(text, QStringLiteral("kept"));
  arena.Place("new", text);
  EXPECT_EQ(text, QStringLiteral("new"));
}
