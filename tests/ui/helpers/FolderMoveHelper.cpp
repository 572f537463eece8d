// The copying step of a database-folder move in a process of its own, so a test can
// kill it half-way as a crash or a power cut would.
//
//   folder_move_helper <old folder> <new folder> <n>
//
// Copies the table files; once the n-th file is copied it prints "copied <n>" (flushed
// at once) and waits until its standard input ends, which a killed process never sees.
#include "core/UtFiles.h"
#include "ui/TdDbFolderMove.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const int stopAfter = std::atoi(argv[3]);
  int copied = 0;
  const TDbFolderCopyResult result = CopyTableFiles(
      QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), [&](const QString& source, const QString& target) {
        CopyFileByStream(source, target);
        if (++copied != stopAfter) return;
        std::printf("copied %d\n", copied);
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
      });
  return result.Ok ? 0 : 1;
}
