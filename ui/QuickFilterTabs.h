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

// The tasks of each tab value of one mode, counted in one pass over the tasks and then
// kept through changes task by task, O(1) each: the tabs after a change are made
// without a pass over the tasks.
class TQuickFilterCounts {
public:
  // Counts every task afresh for the options' mode.
  void Count(const TTdTodoHandler& tasks, const TTdAppOptions& options, TDateTime today);
  // Whether the counts are those of the options' mode and templates switch, on `today`
  // (the due-date groups move with the day).
  bool Holds(const TTdAppOptions& options, TDateTime today) const;
  void Forget() { valid_ = false; }
  // The task as it is (or as it was, for a copy) joins the counts (+1) or leaves them (-1).
  void Add(const TTdTodo& task, int delta);
  // The tasks of a value; values outside the counts have none.
  int Of(int value) const;

private:
  bool Counted(const TTdTodo& task) const;

  bool valid_ = false;
  int mode_ = 0;
  bool withTemplates_ = false;
  TDateTime today_ = 0;
  std::vector<int> counts_;
};

// The tabs of the options' mode (none for mode 0 and unknown modes), with captions,
// images and the counts given. HideZeroTabs leaves out tabs without tasks;
// ShowNumbersOnTabs appends " (count)" to the captions.
std::vector<TQuickFilterTab> QuickFilterTabsOf(const TQuickFilterSources& sources, const TTdAppOptions& options,
                                               const TFormatSettings& formats, const TQuickFilterCounts& counts);
// The same with every count from one pass over the tasks.
std::vector<TQuickFilterTab> BuildQuickFilterTabList(const TQuickFilterSources& sources, const TTdAppOptions& options,
                                                     const TFormatSettings& formats, TDateTime today);

// Whether the tabs show images: UseImagesOnTabs, and a kind with images (not resources,
// not the due-date groups).
bool TabsUseImages(const TTdAppOptions& options);

// The tab selected after a rebuild: none without tabs; the first with reset; else the
// previous one when it is still there, else the first. A previous -1 (none) stays -1.
int ReselectTab(int previous, int tabCount, bool reset);
