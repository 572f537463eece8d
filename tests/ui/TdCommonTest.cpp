/*
 * Tests the shared image lists: each list's size, count and its single fully transparent image,
 * then checks that every index used by tool buttons, actions, task cells, status tabs, the lookup
 * picker and the print wizard points at the named picture in its SVG strip, and finally the
 * index-mapping functions. A picture's place is found from the strip's own artwork: the element
 * with that name is located and its horizontal centre divided by the cell size. Status tabs are
 * built through the same tab-list builder the main window uses.
 */
#include "ui/TdCommon.h"

#include "core/BTodo.h"
#include "platform/FormatSettings.h"
#include "ui/QuickFilterTabs.h"
#include "ui/TdLookupEditorModel.h"
#include "ui/TdOptModel.h"

#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

// True only when every pixel has zero alpha; an image with no pixels counts as blank too.
bool IsBlank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return false;
  return true;
}

TEST(CommonModuleTest, ListsHaveTheirSizesAndCountsWithOneEmptyImage) {
  TCommonModule module;
  // The task tree's empty image stands for "no picture"; the action lists keep one
  // place no action uses.
  constexpr int kUnusedActionImage = 18;
  struct Case {
    const char* name;
    TLTImageList* list;
    // blank is the index of the one image that must be fully transparent; every other image must
    // show something.
    int size, count, blank;
  };
  const Case cases[] = {
      {"large", module.LargeImages(), 24, kLargeImageCount, kUnusedActionImage},
      {"disabled large", module.DisabledLargeImages(), 24, kLargeImageCount, kUnusedActionImage},
      {"hot large", module.HotLargeImages(), 24, kLargeImageCount, kUnusedActionImage},
      {"small", module.SmallImages(), 16, kSmallImageCount, kUnusedActionImage},
      {"disabled small", module.DisabledSmallImages(), 16, kSmallImageCount, kUnusedActionImage},
      {"hot small", module.HotSmallImages(), 16, kSmallImageCount, kUnusedActionImage},
      {"task tree", module.TaskTreeImages(), 16, kTaskTreeImageCount, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.list, nullptr);
    EXPECT_EQ(c.list->Width(), c.size);
    EXPECT_EQ(c.list->Height(), c.size);
    ASSERT_EQ(c.list->Count(), c.count);
    // Checks both ways: the blank index is empty and no other index is.
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(IsBlank(c.list->Image(i)), i == c.blank) << "image " << i;
  }
}

// The place in a strip of the picture with that name (each picture of the strips is
// named by what it shows), -1 when the strip has none of that name.
int CellOf(const QString& strip, const QString& name, int size) {
  // Loads the strip anew on each call. Example: an element centred at x = 40 in a 16-pixel strip
  // gives 40 / 16 = 2, the third cell; the cast truncates.
  QSvgRenderer renderer(strip);
  if (!renderer.elementExists(name)) return -1;
  return static_cast<int>(renderer.boundsOnElement(name).center().x()) / size;
}

// Returns the image index of the first button with that code, or -1 when no button has it.
int ToolButtonImage(int code) {
  for (const TToolButtonInfo& info : ToolButtons())
    if (info.Code == code) return info.ImageIndex;
  return -1;
}

int StatusTabImage(int32_t status) {
  // The status tabs, one per status, as the main window shows them.
  const TTdTodoHandler tasks{QString()};
  TTdAppOptions options;
  options.QuickFilterMode = 1;
  // Images must be on for tab.Image to be set, and tabs are kept even when they count no tasks, so
  // each status has its tab.
  options.UseImagesOnTabs = true;
  options.HideZeroTabs = false;
  for (const TQuickFilterTab& tab :
       BuildQuickFilterTabList({&tasks, nullptr, nullptr, nullptr}, options, FormatSettings(), 0))
    if (tab.Value == status) return tab.Image;
  return -1;
}

TEST(CommonModuleTest, EveryPlaceShowsThePictureItsNumberStandsFor) {
  const TCommonModule module;  // the strips' resources
  const QString large = QStringLiteral(":/common/large.svg");
  const QString small = QStringLiteral(":/common/small.svg");
  const QString tree = QStringLiteral(":/common/tasktree.svg");
  struct Case {
    const char* place;
    // Holds a reference to one of the strip names above, which outlive the case array.
    const QString& strip;
    int size;
    int number;
    const char* picture;
  };
  // Each number comes from the code under test, each picture name from the artwork, so a moved or
  // renumbered picture fails here.
  const Case cases[] = {
      // The options' tool-button list, by the numbers it gives its buttons.
      {"options list: Add Task", small, 16, ToolButtonImage(1), "add"},
      {"options list: Delete Task", small, 16, ToolButtonImage(2), "delete"},
      {"options list: Print", small, 16, ToolButtonImage(3), "print"},
      {"options list: Options", small, 16, ToolButtonImage(4), "options"},
      {"options list: Edit Filter", small, 16, ToolButtonImage(5), "filter"},
      {"options list: Sort", small, 16, ToolButtonImage(6), "sort"},
      {"options list: Help", small, 16, ToolButtonImage(7), "help"},
      {"options list: Exit", small, 16, ToolButtonImage(8), "exit"},
      {"options list: Find", small, 16, ToolButtonImage(9), "find"},
      {"options list: Edit Task", small, 16, ToolButtonImage(10), "edit"},
      {"options list: Filter On/Off", small, 16, ToolButtonImage(11), "filter-off"},
      // The tool bar and the menus, through the actions' images.
      {"tool bar: Add Task", large, 24, aiAddTask, "add"},
      {"tool bar: Delete Task", large, 24, aiDeleteTask, "delete"},
      {"tool bar: Print", large, 24, aiPrint, "print"},
      {"tool bar: Options", large, 24, aiOptions, "options"},
      {"tool bar: Edit Filter", large, 24, aiEditFilter, "filter"},
      {"tool bar: Sort", large, 24, aiSort, "sort"},
      {"tool bar: Help", large, 24, aiHelp, "help"},
      {"tool bar: Exit", large, 24, aiExit, "exit"},
      {"tool bar: Find", large, 24, aiFind, "find"},
      {"tool bar: Edit Task", large, 24, aiEditTask, "edit"},
      {"tool bar: filter on", large, 24, aiFilterOn, "filter-on"},
      {"tool bar: filter off", large, 24, aiFilterOff, "filter-off"},
      {"menu: Backup", small, 16, aiBackup, "backup"},
      {"menu: Undo Delete", small, 16, aiUndoDelete, "undo"},
      {"menu: Search Again", small, 16, aiSearchAgain, "search-again"},
      {"tray menu: Restore", small, 16, aiRestore, "restore"},
      // Task list cells.
      {"cell: priority Low", tree, 16, PriorityImage(1), "priority-low"},
      {"cell: priority Urgent", tree, 16, PriorityImage(4), "priority-urgent"},
      {"cell: flag", tree, 16, FlagImage(true), "flag"},
      {"cell: reminder beep", tree, 16, ReminderImage(1), "reminder-beep"},
      {"cell: reminder speech", tree, 16, ReminderImage(3), "reminder-speech"},
      {"cell: recurring", tree, 16, RecurringImage(true), "recurring"},
      // Status tabs.
      {"tab: Created", tree, 16, StatusTabImage(tsCreated), "status-created"},
      {"tab: Open", tree, 16, StatusTabImage(tsOpen), "status-open"},
      {"tab: Waiting", tree, 16, StatusTabImage(tsWaiting), "status-waiting"},
      {"tab: Put on hold", tree, 16, StatusTabImage(tsOnHold), "status-on-hold"},
      {"tab: Cancelled", tree, 16, StatusTabImage(tsCancelled), "status-cancelled"},
      {"tab: OK", tree, 16, StatusTabImage(tsOK), "status-ok"},
      // The category and type editors' picker.
      {"picker: 1", tree, 16, LookupEditor::GlyphPickerImage(1), "clock"},
      {"picker: 5", tree, 16, LookupEditor::GlyphPickerImage(5), "people"},
      {"picker: 21", tree, 16, LookupEditor::GlyphPickerImage(21), "mail"},
      {"picker: 22", tree, 16, LookupEditor::GlyphPickerImage(22), "square-blue"},
      {"picker: 26", tree, 16, LookupEditor::GlyphPickerImage(26), "call"},
      {"picker: 39", tree, 16, LookupEditor::GlyphPickerImage(39), "idea"},
      // The print wizard's buttons.
      {"wizard: font buttons", tree, 16, kFontGlyphImage, "font"},
      {"wizard: colour buttons", tree, 16, kColorGlyphImage, "colour"},
  };
  // The expected cell is computed on the right; the place names the failing case.
  for (const Case& c : cases)
    EXPECT_EQ(c.number, CellOf(c.strip, QString::fromLatin1(c.picture), c.size)) << c.place;
}

TEST(CommonModuleTest, DisabledAndHotImagesDifferFromTheNormalOnes) {
  TCommonModule module;
  // QImage comparison is by content, so the disabled and hot variants must really differ in pixels
  // from the normal one.
  EXPECT_NE(module.LargeImages()->Image(aiAddTask), module.DisabledLargeImages()->Image(aiAddTask));
  EXPECT_NE(module.SmallImages()->Image(aiFilterOn), module.HotSmallImages()->Image(aiFilterOn));
  EXPECT_FALSE(module.SmallIcon(aiFind).isNull());
}

TEST(CommonModuleTest, IndexMaps) {
  struct Case {
    int got, want;
  };
  // The second argument is the result for a value with no image, as PriorityImage(5, -1) giving -1
  // shows; several reminder kinds share an image, and StatusImage(6) falls back to 0.
  const Case cases[] = {
      {PriorityImage(0), 0}, {PriorityImage(4), 4},  {PriorityImage(5, -1), -1},
      {StatusImage(0), 26},  {StatusImage(1), 29},   {StatusImage(2), 28},
      {StatusImage(3), 27},  {StatusImage(4), 49},   {StatusImage(5), 30},
      {StatusImage(6), 0},   {ReminderImage(1), 10}, {ReminderImage(2), 11},
      {ReminderImage(6), 11}, {ReminderImage(3), 12}, {ReminderImage(4), 12},
      {ReminderImage(5), 12}, {ReminderImage(7), 12}, {ReminderImage(0, 0), 0},
      {FlagImage(true), 5},  {FlagImage(false), 0},  {RecurringImage(true), 54},
  };
  // The cases have no names, so the index identifies a failure.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

}  // namespace
