// A report printed to the "PDF file" printer where the file cannot be written: a disk
// that fills up half-way through a long list or at the last bytes of a one-page one, a
// read-only folder and a folder that is not there. The user is told the file's name
// and the system's reason, whichever step failed, and no file is left behind. The full
// disk is a small memory file system mounted for the test (which needs root, as in CI);
// without that the cases that need it are skipped, saying why.
#include "ReportComponentFixture.h"
#include "report/engine/RP_Printer.h"
#include "support/TempDir.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Place { FullDisk, ReadOnlyFolder, MissingFolder };

// A folder of its own for the file: a memory file system of the given size, one
// mounted read-only, or (without the right to mount) a folder the user may not write to.
class TargetFolder {
public:
  TargetFolder(const QString& path, Place place, const char* size) : path_(path) {
    QDir().mkpath(path_);
    const QByteArray where = QFile::encodeName(path_);
    if (place == Place::MissingFolder) {
      path_ += QStringLiteral("/gone");
      usable_ = true;
      return;
    }
    const unsigned long flags = place == Place::ReadOnlyFolder ? MS_RDONLY : 0;
    const QByteArray options = QByteArrayLiteral("size=") + size;
    mounted_ = ::mount("tmpfs", where.constData(), "tmpfs", flags, options.constData()) == 0;
    if (mounted_) {
      usable_ = true;
    } else if (place == Place::ReadOnlyFolder && ::geteuid() != 0) {
      usable_ = ::chmod(where.constData(), 0555) == 0;
    } else {
      why_ = QStringLiteral("cannot mount a small file system here (%1); CI runs this as root")
                 .arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
  }
  ~TargetFolder() {
    if (mounted_) ::umount2(QFile::encodeName(Root()).constData(), MNT_DETACH);
    ::chmod(QFile::encodeName(Root()).constData(), 0755);
  }
  TargetFolder(const TargetFolder&) = delete;
  TargetFolder& operator=(const TargetFolder&) = delete;

  bool Usable() const { return usable_; }
  const QString& WhyNot() const { return why_; }
  QString File() const { return path_ + QStringLiteral("/tasks.pdf"); }
  // Everything in the folder the file was to go in, hidden files included.
  QStringList Left() const {
    return QDir(Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
  }

private:
  QString Root() const { return path_.endsWith(QStringLiteral("/gone")) ? path_.chopped(5) : path_; }

  QString path_;
  QString why_;
  bool mounted_ = false;
  bool usable_ = false;
};

class PdfFileWriteFailureTest : public ReportComponentTest {
protected:
  void SetUp() override {
    ReportComponentTest::SetUp();
    rpSetPrinterBackend(nullptr);  // the "PDF file" printer alone
  }
  void TearDown() override {
    rpSetPrinterBackend(nullptr);
    ReportComponentTest::TearDown();
  }

  // A list of that many rows, one to a page, each page full of text so that a long
  // list is far larger than the small disk.
  void PrepareRows(int count) {
    rows->SetRangeEndCount(count);
    QStringList lines;
    for (int i = 0; i < 40; ++i)
      lines << QStringLiteral("Row [LINE#] line %1: a task title long enough to fill the page's width").arg(i);
    TrpMemoView* memo = AddRowBand(1000, lines);
    memo->SetGeometry(0, 0, 700, 900);
    ASSERT_TRUE(report.PrepareReport());
    ASSERT_EQ(report.EMFPages().Count(), count);
  }

  TempDir dir;
};

TEST_F(PdfFileWriteFailureTest, TheUserIsToldTheFileAndTheSystemsReasonAndNoFileIsLeft) {
  struct Case {
    const char* what;
    Place place;
    const char* size;  // of the small disk
    int pages;
    int reason;  // the system's error; a folder one may not write to when not root
  };
  const Case cases[] = {
      {"a long list fills the disk half-way", Place::FullDisk, "64k", 120, ENOSPC},
      {"a one-page list fills the disk as the file ends", Place::FullDisk, "4k", 1, ENOSPC},
      {"the folder is read-only", Place::ReadOnlyFolder, "64k", 1, ::geteuid() == 0 ? EROFS : EACCES},
      {"the folder is not there", Place::MissingFolder, "", 1, ENOENT},
  };
  QStringList skipped;
  PrepareRows(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TargetFolder folder(dir.File(QString::fromLatin1(c.what).replace(u' ', u'-')), c.place, c.size);
    if (!folder.Usable()) {
      skipped << QString::fromLatin1(c.what) + QStringLiteral(": ") + folder.WhyNot();
      continue;
    }
    if (report.EMFPages().Count() != c.pages) {
      report.EMFPages().Clear();
      page->Clear();
      PrepareRows(c.pages);
    }
    windows->log.clear();
    int sent = 0;
    report.OnProgress = [&sent](int) { ++sent; };
    report.PrintFileName = folder.File();
    report.PrintPreparedReport(QString(), 1, true, TrpPageParity::All);
    report.OnProgress = nullptr;
    if (c.pages > 1) {
      EXPECT_LT(sent, c.pages) << "printing stops at the first sheet after the disk is full";
    }
    ASSERT_EQ(windows->log.size(), 1) << windows->log.join(u'\n').toStdString();
    const QString message = windows->log.first();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(folder.File()))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(c.reason)))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Printer selected is not valid"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Unknown error"))) << message.toStdString();
    EXPECT_EQ(folder.Left(), QStringList()) << "no file, whole or partial, is left";
    EXPECT_FALSE(rpPrinter().Backend()->Printing());
  }
  if (!skipped.isEmpty()) GTEST_SKIP() << skipped.join(QStringLiteral("; ")).toStdString();
}

}  // namespace
