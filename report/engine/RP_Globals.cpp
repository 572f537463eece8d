/*
 * Holds the single process-wide TrpGlobals, built on the first call to rpGlobals and dropped by
 * rpResetGlobals. The constructor loads texts from the string table, draws an 8x8 checker image,
 * and creates the progress window and dialog form when a window provider exists. It then registers
 * the two standard function libraries and fills the constant variables. Each registered library
 * keeps one prototype instance beside its factory. Generation counters are bumped whenever the
 * start variables or the set of libraries change.
 */
#include "report/engine/RP_Globals.h"

#include "report/engine/RP_BuildContext.h"
#include "report/engine/RP_Context.h"
#include "report/engine/RP_Errors.h"
#include "report/engine/RP_Locale.h"
#include "report/engine/RP_StdLib.h"
#include "report/engine/RP_StringTable.h"

#include <QColor>

#include <algorithm>
#include <array>

namespace {

// A function-local static, so it is empty until rpGlobals fills it and empty again after
// rpResetGlobals.
std::unique_ptr<TrpGlobals>& Instance() {
  static std::unique_ptr<TrpGlobals> globals;
  return globals;
}

// Names the parser and the report answer themselves, described beside the libraries'.
const char* const kOwnNames[] = {
    "IF", "COPY", "MOD", "STR", "NOT", "AND", "OR", "ROUND", "FRAC", "INT", "TRUE", "FALSE", "STRTODATE",
    "STRTOTIME", "PAGE#", "DATE", "TIME", "LINE#", "LINETHROUGH#", "COLUMN#", "TOTALPAGES", "REPORTCOMMENT",
    "REPORTNAME", "REPORTAUTOR", "VMAJOR", "VMINOR", "VRELEASE", "VBUILD", "REPORTDATE", "REPORTLASTCHANGE", "MROK",
    "MRCANCEL", "CURY", "FREESPACE", "FINALPASS", "PAGEHEIGHT", "PAGEWIDTH", "PROGRESS", "MODALRESULT", "STOPREPORT",
    "NEWPAGE", "NEWCOLUMN", "SHOWBAND", "INC", "DEC"};

// RegisterLibrary throws once this many distinct library classes are registered.
constexpr size_t kMaxLibraries = 64;

}  // namespace

TrpGlobals::TrpGlobals() {
  // 1. Texts of the string table.
  defaultCharset_ = rpLoadStr(rpStrings::DefaultCharset).toInt();
  // Indexed by band type; BandName answers an empty string for types outside 0..rpBand::Count-1.
  for (int i = 0; i < rpBand::Count; ++i) bandNames_[static_cast<size_t>(i)] = rpLoadStr(rpStrings::BandName0 + i);
  for (int i = 0; i < 4; ++i) {
    booleanFormats_[static_cast<size_t>(i)] = rpLoadStr(rpStrings::BooleanFormat0 + i);
    dateFormats_[static_cast<size_t>(i)] = rpLoadStr(rpStrings::DateFormat0 + i);
    timeFormats_[static_cast<size_t>(i)] = rpLoadStr(rpStrings::TimeFormat0 + i);
  }
  // 2. The checker bitmap.
  checker_ = QImage(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y) {
    // Squares where x+y is odd are white and the rest are silver, e.g. (0,0) is silver and (1,0)
    // is white.
    for (int x = 0; x < 8; ++x) checker_.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(192, 192, 192));
  }
  // 3. The progress window.
  if (TrpWindows* windows = rpWindows()) progress_ = windows->CreateProgressWindow();
  // 4. Function descriptions and the two libraries.
  installed_ = std::make_unique<TrpInstalledFunctions>();
  // Registration order is lookup order, so the standard library answers before the database
  // library for any name both have.
  RegisterLibrary([] { return std::make_unique<TrpStdFunctionLibrary>(); });
  RegisterLibrary([] { return std::make_unique<TDatabaseFunctionLibrary>(); });
  // Own names are added after the libraries have described theirs, so if a name matches a library
  // function, the library's entry is kept.
  for (const char* name : kOwnNames) installed_->Add(QString(), QString::fromLatin1(name));
  // 5. The constants (the parser, interpreter and script variables are each build's).
  constants_ = std::make_unique<TrpVariables>(true);
  AddConstants();
  startVariables_ = std::make_unique<TrpVariables>(true);
  // 6. The hidden parent of dialog-page controls.
  if (TrpWindows* windows = rpWindows()) dialogForm_ = windows->CreateDialogForm();
}

TrpGlobals::~TrpGlobals() {
  // The reverse of the order of creation.
  dialogForm_.reset();
  startVariables_.reset();
  constants_.reset();
  libraries_.clear();
  installed_.reset();
  progress_.reset();
}

void TrpGlobals::AddConstants() {
  TrpVariables& c = *constants_;
  auto add = [&c](const char* name, const TrpValue& value) { c.SetVariable(QString::fromLatin1(name), value); };
  // Colours put red in the low byte, so clRed is 0xFF and clBlue is 0xFF0000.
  add("clWhite", 0xFFFFFF);
  add("clBlack", 0);
  add("clMaroon", 0x80);
  add("clGreen", 0x8000);
  add("clOlive", 0x8080);
  add("clNavy", 0x800000);
  add("clPurple", 0x800080);
  add("clTeal", 0x808000);
  add("clGray", 0x808080);
  add("clSilver", 0xC0C0C0);
  add("clRed", 0xFF);
  add("clLime", 0xFF00);
  add("clYellow", 0xFFFF);
  add("clBlue", 0xFF0000);
  add("clFuchsia", 0xFF00FF);
  add("clAqua", 0xFFFF00);
  add("clTransparent", 0x1FFFFFFF);
  const char* const system[] = {"clScrollBar", "clBackground", "clActiveCaption", "clInactiveCaption", "clMenu",
                                "clWindow", "clWindowFrame", "clMenuText", "clWindowText", "clCaptionText",
                                "clActiveBorder", "clInactiveBorder", "clAppWorkSpace", "clHighlight",
                                "clHighlightText", "clBtnFace", "clBtnShadow", "clGrayText", "clBtnText",
                                "clInactiveCaptionText", "clBtnHighlight", "cl3DDkShadow", "cl3DLight", "clInfoText",
                                "clInfoBk"};
  // Each value is 0xFF000000 plus the name's index, so clScrollBar is 0xFF000000 and clInfoBk is
  // 0xFF000018. Widening to int64_t keeps these values positive.
  for (int i = 0; i < 25; ++i) add(system[i], static_cast<int64_t>(0xFF000000u + static_cast<unsigned>(i)));
  add("mrNone", 0);
  add("mrOk", 1);
  add("mrCancel", 2);
  add("mrYes", 6);
  add("mrNo", 7);
  add("CRLF", TrpValue(QStringLiteral("\r\n")));
  add("Null", TrpValue::Null());
  // Each style is a distinct bit, so bold with italic is 2|1 = 3 and stays distinguishable.
  add("fsBold", 2);
  add("fsItalic", 1);
  add("fsUnderline", 4);
  add("fsStrikeOut", 8);
  add("frftNone", 0);
  add("frftRight", 1);
  add("frftBottom", 2);
  add("frftLeft", 4);
  add("frftTop", 8);
  add("frtaLeft", 0);
  add("frtaRight", 1);
  add("frtaCenter", 2);
  add("frtaVertical", 4);
  add("frtaMiddle", 8);
  add("frtaDown", 16);
  const char* const bandAlign[] = {"baNone", "baLeft", "baRight", "baCenter", "baWidth", "baBottom", "baTop", "baRest"};
  // Each value is the name's position, from baNone 0 to baRest 7.
  for (int i = 0; i < 8; ++i) add(bandAlign[i], i);
  const char* const penStyle[] = {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psDouble"};
  for (int i = 0; i < 6; ++i) add(penStyle[i], i);
  add("mb_Ok", 0);
  add("mb_OkCancel", 1);
  add("mb_YesNo", 4);
  add("mb_YesNoCancel", 3);
  add("mb_IconError", 16);
  add("mb_IconQuestion", 32);
  add("mb_IconInformation", 64);
  add("mb_IconWarning", 48);
}

void TrpGlobals::AddStartVariable(const QString& name, const TrpValue& value) {
  startVariables_->SetVariable(name, value);
  // Anything holding an earlier count can tell that the start variables changed.
  ++startGeneration_;
}

const QString& TrpGlobals::BandName(int bandType) const {
  static const QString none;
  // The empty string is static, so the returned reference stays valid.
  if (bandType < 0 || bandType >= rpBand::Count) return none;
  return bandNames_[static_cast<size_t>(bandType)];
}

TrpGlobals& rpGlobals() {
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<TrpGlobals>();
  return *instance;
}

void rpResetGlobals() {
  // A rebuilt instance registers only the two standard libraries, so libraries registered since
  // then have to be registered again.
  rpResetDetachedContext();
  Instance().reset();
}

void TrpGlobals::RegisterLibrary(const TrpLibraryFactory& factory) {
  // The factory runs before the duplicate check, so registering a known class still builds one
  // instance, which is then dropped.
  std::unique_ptr<TrpFunctionLibrary> library = factory();
  const QString className = library->ClassName();
  for (const Library& registered : libraries_) {
    if (registered.prototype->ClassName() == className) return;
  }
  // The limit is checked only after the duplicate check, so registering a known class again at the
  // limit returns quietly instead of throwing.
  if (libraries_.size() >= kMaxLibraries) throw ErpError(rpLoadStr(rpStrings::TooManyLibraries));
  library->Describe(*installed_);
  libraries_.push_back({std::move(library), factory});
  ++librariesGeneration_;
}

void TrpGlobals::UnregisterLibrary(const QString& className) {
  // Descriptions go first, then every library with that class name. The generation is bumped even
  // when nothing matched.
  installed_->RemoveLibrary(className);
  std::erase_if(libraries_, [&](const Library& library) { return library.prototype->ClassName() == className; });
  ++librariesGeneration_;
}

void rpRegisterFunctionLibrary(const TrpLibraryFactory& factory) { rpGlobals().RegisterLibrary(factory); }

void rpUnRegisterFunctionLibrary(const QString& className) { rpGlobals().UnregisterLibrary(className); }

std::vector<TrpFunctionLibrary*> rpFunctionLibraries() {
  std::vector<TrpFunctionLibrary*> libraries;
  // The pointers are owned by the globals and stay valid only until their library is unregistered
  // or the globals are reset.
  for (const auto& library : rpGlobals().Libraries()) libraries.push_back(library.prototype.get());
  return libraries;
}
