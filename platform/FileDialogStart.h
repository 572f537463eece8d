#pragma once
// Where a file or folder dialog opens. Never the process's working folder: for a user
// started from a terminal that is wherever the terminal was.
#include "platform/Desktop.h"

#include <QString>

// A proposed name with a folder that exists stands as it is; a bare name goes into the
// request's folder; a folder that is empty or gone gives way to the user's home.
QString FileDialogStartPath(const FileDialogRequest& request);
// The folder itself when it exists, else the user's home.
QString ExistingFolderOrHome(const QString& folder);
