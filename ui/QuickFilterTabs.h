#pragma once
// The quick-filter tabs above the task list: one tab per status, priority, category,
// resource, type or due-date group, by QuickFilterMode, with the tab's value, its
// caption (with the count of its tasks when ShowNumbersOnTabs) and its image.
#include "core/TdOption.h"
#include "platform/DateTime.h"

#include <QString>

#include <vector>

class TTdCategoryHandler;
class TTdTodo;
class TTdResourceHandler;
class TTdTypeHandler;
class TTdTodoHandler;
struct TFormatSettings;

struct TQuickFilterTab {
  QString Text;
  int Value = 0;   // status, priority, lookup position or group number
  int Image = -1;  // into TaskTreeImages; -1 for none
  int Count = 0;   // its tasks: templates only with ViewTemplates, open ones only for due-date groups
  bool operator==(const TQuickFilterTab&) const = default;
};

struct TQuickFilterSources {
  const TTdTodoHandler* Tasks = nullptr;
  const TTdCategoryHandler* Categories = nullptr;
  const TTdResourceHandler* Resources = nullptr;
  const TTdTypeHandler* Types = nullptr;
};

// One kind of quick-filter tabs, by QuickFilterMode.
struct TQuickFilterKind {
  const char* Name;  // as the options dialog offers it
  // The task's attribute the tabs compare with a tab's value; -1 for the kind "None".
  int (*ValueOf)(const TTdTodo& task, TDateTime today);
  // The tabs before counting: caption, value and image, in tab order.
  std::vector<TQuickFilterTab> (*Captions)(const TQuickFilterSources& sources, const TFormatSettings& formats);
  bool OpenOnly;  // counts open tasks only
  bool Images;    // tabs may show images (UseImagesOnTabs)
};

// The kind of a mode; nullptr outside 0..kQuickFilterModeCount-1.
const TQuickFilterKind* QuickFilterKind(int mode);

// The tabs of the options' mode (none for mode 0 and unknown modes), with captions,
// images and counts; every count comes from one pass over the tasks. HideZeroTabs leaves
// out tabs without tasks; ShowNumbersOnTabs appends " (count)" to the captions.
std::vector<TQuickFilterTab> BuildQuickFilterTabList(const TQuickFilterSources& sources, const TTdAppOptions& options,
                                                     const TFormatSettings& formats, TDateTime today);

// Whether the tabs show images: UseImagesOnTabs, and a kind with images (not resources,
// not the due-date groups).
bool TabsUseImages(const TTdAppOptions& options);

// The tab selected after a rebuild: none without tabs; the first with reset; else the
// previous one when it is still there, else the first. A previous -1 (none) stays -1.
int ReselectTab(int previous, int tabCount, bool reset);
