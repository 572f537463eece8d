#pragma once
// The program's shared image lists and the image indexes of the task attributes.
//
//   LargeImages, DisabledLargeImages, HotLargeImages   24 x 24, 21 images  tool bar
//   SmallImages, DisabledSmallImages, HotSmallImages   16 x 16, 25 images  menus, actions,
//                                                                          tool-button glyphs
//   TaskTreeImages                                     16 x 16, 55 images  tree cells, tabs,
//       combo boxes, list editors; file-type icons of associations are appended at run time
//
// Image 0 of TaskTreeImages is empty; the fixed indexes into it (status, priority,
// reminder, flag, recurring, the wizard's glyphs) live beside the task record in
// core/BTodo.h, so the print wizard reaches them without this header. The action images (TActionImage) are the same in
// the large and the small lists; the numbers the options' tool-button list and the filter
// switch name stand for their buttons' pictures there (see ToolButtons()). Where the
// desktop's icon theme has an icon for the action that one is used, else our own
// (resources/common, drawn by make_images.py, each picture named in its strip).
//
// One instance, CommonModule(), lives from its first use to the end of the program;
// windows and dialogs take their lists from it. Tests may build their own.
#include "treeview/LazyTreeImageList.h"

#include <QIcon>
#include <QObject>

#include <cstdint>

// Images of the large and small lists, by action.
enum TActionImage : int {
  aiNone = -1,
  aiAddTask = 0,
  aiDeleteTask = 1,
  aiPrint = 2,
  aiOptions = 3,
  aiEditFilter = 4,
  aiSort = 5,
  aiHelp = 6,
  aiExit = 7,
  aiBackup = 8,
  aiExport = 9,
  aiUndoDelete = 10,
  aiFind = 11,
  aiArchiveTasks = 12,
  aiViewArchive = 13,
  aiCategories = 14,
  aiEditTask = 15,
  aiResources = 16,
  aiTypes = 17,
  // 18 is not used.
  aiFilterOn = 19,   // the filter switch while the filter is on
  aiFilterOff = 20,  // ... and while it is off
  // Small list only.
  aiSearchAgain = 21,
  aiAbout = 22,
  aiWebLink = 23,
  aiRestore = 24,
};

constexpr int kLargeImageCount = 21;
constexpr int kSmallImageCount = 25;
constexpr int kTaskTreeImageCount = 55;

class TCommonModule : public QObject {
  Q_OBJECT

public:
  explicit TCommonModule(QObject* parent = nullptr);
  ~TCommonModule() override;

  TLTImageList* LargeImages() const { return large_; }
  TLTImageList* DisabledLargeImages() const { return disabledLarge_; }
  TLTImageList* HotLargeImages() const { return hotLarge_; }
  TLTImageList* SmallImages() const { return small_; }
  TLTImageList* DisabledSmallImages() const { return disabledSmall_; }
  TLTImageList* HotSmallImages() const { return hotSmall_; }
  TLTImageList* TaskTreeImages() const { return taskTree_; }

  // An image of a list as an icon (normal, disabled and hot modes from the three lists
  // of that size), for actions and buttons.
  QIcon LargeIcon(int index) const;
  QIcon SmallIcon(int index) const;
  QIcon TaskTreeIcon(int index) const;

private:
  TLTImageList* large_;
  TLTImageList* disabledLarge_;
  TLTImageList* hotLarge_;
  TLTImageList* small_;
  TLTImageList* disabledSmall_;
  TLTImageList* hotSmall_;
  TLTImageList* taskTree_;
};

// The program's one module, made at the first call (the application object must exist).
TCommonModule& CommonModule();

// Image indexes into TaskTreeImages; the caller's default for a value outside the map.
int PriorityImage(int32_t priority, int defaultIndex = 0);
int StatusImage(int32_t status, int defaultIndex = 0);
// 10 beep only, 11 sound without speech, 12 any type with speech.
int ReminderImage(int32_t reminderType, int defaultIndex = 0);

// The freedesktop icon name of an action image, empty where none fits.
QString ActionThemeIconName(int actionImage);
