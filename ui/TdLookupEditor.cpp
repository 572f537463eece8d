/*
 * A dialog that edits one lookup list of the store (its kind picks the variant: captions, whether
 * entries carry a picture, and which list is reached). It shows the store's entries from id 1
 * upward as rows, so row r is always entry r + 1, with a name box and, for picture variants, a
 * numbered picture picker. Selecting a row copies its name and picture into the editors, and every
 * change of row or text re-runs the button rules (CanAdd, CanDelete, CanReplace). Add, Replace and
 * Delete write to the store at once and mark the dialog changed. ShowLookupEditor runs it modally
 * and hands the selection back only after a change.
 */
#include "ui/TdLookupEditor.h"

#include "core/TdApp.h"
#include "core/UtStrings.h"
#include "platform/Desktop.h"
#include "platform/GuardedHandler.h"
#include "platform/HelpRequest.h"
#include "treeview/LazyTreeImageList.h"
#include "ui/TdGlyphListBox.h"
#include "ui/TdImageIcons.h"
#include "ui/TdDialogButtons.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

using namespace LookupEditor;

namespace {
// The list never shrinks below 200 by 220 pixels, however small the dialog's layout gets.
constexpr int kDesignedListWidth = 200;
constexpr int kDesignedListHeight = 220;

}  // namespace

// The image list is kept only for picture variants, so GlyphOf returns empty pixmaps for the
// others even when the caller passes images.
TLookupEditorDialog::TLookupEditorDialog(TLookupKind kind, TTodoAppHandler& app, const TLTImageList* images,
                                         const TSelection& selection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      variant_(VariantOf(kind)),
      app_(app),
      images_(variant_.hasImage ? images : nullptr),
      list_(AccessTo(kind, app)),
      selection_(selection) {
  setObjectName(QStringLiteral("LookupEditorDialog"));
  setWindowTitle(variant_.caption);

  // glyphList_ is set only here, and only for picture variants; the later steps test it before
  // they touch pictures, while lstItems serves both variants.
  if (variant_.hasImage) {
    glyphList_ = new TGlyphListBox(this);
    lstItems = glyphList_;
  } else {
    lstItems = new QListWidget(this);
  }
  lstItems->setObjectName(QStringLiteral("lstItems"));
  lstItems->setSelectionMode(QAbstractItemView::SingleSelection);
  lstItems->setMinimumSize(kDesignedListWidth, kDesignedListHeight);
  auto* listCaption = new QLabel(variant_.listCaption, this);
  listCaption->setBuddy(lstItems);
  txtName = new QLineEdit(this);
  txtName->setObjectName(QStringLiteral("txtName"));
  auto* nameCaption = new QLabel(QStringLiteral("Name:"), this);
  nameCaption->setBuddy(txtName);

  auto* left = new QVBoxLayout;
  left->addWidget(listCaption);
  left->addWidget(lstItems, 1);
  left->addWidget(nameCaption);
  left->addWidget(txtName);
  if (variant_.hasImage) {
    cmbGlyph = new QComboBox(this);
    cmbGlyph->setObjectName(QStringLiteral("cmbGlyph"));
    // Picker item n (1 to kGlyphPickerCount) sits at combo index n - 1, shows the number n and
    // carries GlyphPickerImage(n) as data; PickedImage and lstItemsClick convert with the same
    // offset, so index 0 is item 1.
    for (int item = 1; item <= kGlyphPickerCount; ++item) {
      // Without an image list the picker still offers every item, showing only its number.
      const QIcon icon = images_ != nullptr ? ImageIcon(*images_, GlyphPickerImage(item)) : QIcon();
      cmbGlyph->addItem(icon, QString::number(item), GlyphPickerImage(item));
    }
    // The list that drops down is as wide as its widest item, picture, number and the
    // style's margins, so "10" to "39" show whole instead of as an ellipsis.
    cmbGlyph->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Adds both frames and a scroll bar's width to the widest entry, so the numbers are not cut
    // off when the popup shows a scroll bar.
    QAbstractItemView* popup = cmbGlyph->view();
    popup->setMinimumWidth(popup->sizeHintForColumn(0) + 2 * popup->frameWidth() +
                           popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    auto* pickerCaption = new QLabel(QStringLiteral("Image:"), this);
    pickerCaption->setBuddy(cmbGlyph);
    auto* picker = new QHBoxLayout;
    picker->addWidget(pickerCaption);
    picker->addWidget(cmbGlyph);
    picker->addStretch();
    left->addLayout(picker);
  }

  btnAdd = DialogButton(QStringLiteral("&Add"), "AddButton", this);
  btnDelete = DialogButton(QStringLiteral("&Delete"), "DeleteButton", this);
  btnReplace = DialogButton(QStringLiteral("&Replace"), "ReplaceButton", this);
  btnClose = DialogButton(QStringLiteral("&Close"), "CloseButton", this);
  btnHelp = DialogButton(QStringLiteral("&Help"), "HelpButton", this);
  QBoxLayout* right = CommandColumn(listCaption->sizeHint().height(), {btnAdd, btnDelete, btnReplace}, btnClose, btnHelp);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);

  ConnectGuarded(lstItems, &QListWidget::currentRowChanged, this, &TLookupEditorDialog::lstItemsClick);
  // Typing only re-evaluates the buttons; nothing is written to the store until a button acts.
  ConnectGuarded(txtName, &QLineEdit::textChanged, this, &TLookupEditorDialog::UpdateButtons);
  // Enter in the name box adds the name typed there, as the Add button would.
  ConnectGuarded(txtName, &QLineEdit::returnPressed, this, [this] {
    if (btnAdd->isEnabled()) btnAddClick();
  });
  ConnectGuarded(btnAdd, &QPushButton::clicked, this, &TLookupEditorDialog::btnAddClick);
  ConnectGuarded(btnReplace, &QPushButton::clicked, this, &TLookupEditorDialog::btnReplaceClick);
  ConnectGuarded(btnDelete, &QPushButton::clicked, this, &TLookupEditorDialog::btnDeleteClick);
  ConnectGuarded(btnHelp, &QPushButton::clicked, this, &TLookupEditorDialog::btnHelpClick);
  // The help key clicks the Help button, so key and button take one path to the help context.
  InstallHelpKey(this, [this] { btnHelp->click(); });
  // Close only accepts: every edit has already been written to the store by its own button.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TLookupEditorDialog::~TLookupEditorDialog() = default;

// FormShow runs on the first show only; a later show (after being hidden or minimised) does not
// refill the list and lose the current row.
void TLookupEditorDialog::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  QDialog::showEvent(event);
}

// Gives an empty pixmap when there is no image list or the index is not a valid one, for example
// -1 from PickedImage.
QPixmap TLookupEditorDialog::GlyphOf(int image) const {
  if (images_ == nullptr || !images_->IsValidIndex(image)) return {};
  return QPixmap::fromImage(images_->Image(image));
}

// Gives -1 for variants without a picker or when no picker item is chosen; otherwise converts the
// combo index back to its item, so index 2 gives GlyphPickerImage(3).
int TLookupEditorDialog::PickedImage() const {
  if (cmbGlyph == nullptr || cmbGlyph->currentIndex() < 0) return -1;
  return GlyphPickerImage(cmbGlyph->currentIndex() + 1);
}

// filling_ makes lstItemsClick return at once while rows are added, since adding can move the
// current row before the editors should follow. After the fill the first row is selected: when it
// is already current no row-change signal comes, so lstItemsClick is called directly. With an
// empty list no row is chosen and UpdateButtons alone sets the buttons.
void TLookupEditorDialog::FormShow() {
  filling_ = true;
  lstItems->clear();
  for (int id = 1; id < list_->Count(); ++id) {
    lstItems->addItem(list_->Name(id));
    if (glyphList_ != nullptr) glyphList_->SetItemGlyph(id - 1, GlyphOf(list_->Image(id)));
  }
  if (cmbGlyph != nullptr) cmbGlyph->setCurrentIndex(0);
  filling_ = false;
  if (lstItems->count() > 0) {
    if (lstItems->currentRow() == 0) lstItemsClick();
    else lstItems->setCurrentRow(0);
  }
  lstItems->setFocus();
  UpdateButtons();
}

// Row r stands for store entry r + 1. A picture that GlyphPickerItemOf gives no item above zero
// for leaves the picker at its previous choice.
void TLookupEditorDialog::lstItemsClick() {
  if (filling_) return;
  const int row = lstItems->currentRow();
  if (row >= 0) {
    txtName->setText(lstItems->item(row)->text());
    const int item = GlyphPickerItemOf(list_->Image(row + 1));
    if (cmbGlyph != nullptr && item > 0) cmbGlyph->setCurrentIndex(item - 1);
  }
  UpdateButtons();
}

// Replace is judged against the selected row's text, so it can compare the typed name with the one
// it would overwrite.
void TLookupEditorDialog::UpdateButtons() {
  const int row = lstItems->currentRow();
  const bool selected = row >= 0;
  const QString name = txtName->text();
  btnAdd->setEnabled(CanAdd(name));
  btnDelete->setEnabled(CanDelete(selected));
  btnReplace->setEnabled(CanReplace(variant_, selected, name, selected ? lstItems->item(row)->text() : QString()));
}

void TLookupEditorDialog::Warn(const QString& text) {
  Desktop().MessageBox(QStringLiteral("Message"), text, Msg::Warning, Msg::Ok, Msg::Ok, this);
}

// A name already in the store only raises the variant's warning. The new entry's row is id - 1,
// the same row a refill would give it; setting it as current fires lstItemsClick, which fills the
// editors from that row.
void TLookupEditorDialog::btnAddClick() {
  const QString name = txtName->text();
  if (list_->NameExists(name)) {
    Warn(variant_.exists);
    return;
  }
  const int id = list_->Add(name, variant_.hasImage ? PickedImage() : -1);
  lstItems->addItem(name);
  if (glyphList_ != nullptr) glyphList_->SetItemGlyph(id - 1, GlyphOf(list_->Image(id)));
  changed_ = true;
  lstItems->setCurrentRow(id - 1);
  UpdateButtons();
}

// The name check walks every store entry from 0, including entry 0, which has no row, and skips
// only the edited one: for row 2 (id 3) a name equal to that of entry 0, 1, 2 or 4 is refused.
// Variants without pictures keep the stored image unchanged.
void TLookupEditorDialog::btnReplaceClick() {
  const int row = lstItems->currentRow();
  if (row < 0) return;
  const int id = row + 1;
  const QString name = txtName->text();
  // A second entry of the same name could not be told apart in any list.
  for (int other = 0; other < list_->Count(); ++other) {
    if (other != id && FastSameText(list_->Name(other), name)) {
      Warn(variant_.exists);
      return;
    }
  }
  list_->Replace(id, name, variant_.hasImage ? PickedImage() : list_->Image(id));
  lstItems->item(row)->setText(name);
  if (glyphList_ != nullptr) glyphList_->SetItemGlyph(row, GlyphOf(list_->Image(id)));
  changed_ = true;
  UpdateButtons();
}

// Any answer but Yes, including Cancel or closing the box, leaves the entry. removeItem drops the
// row and its picture under filling_, then selects the row that slid into its place or, after
// deleting the last row, the new last one (deleting row 4 of 5 selects row 3). It calls
// lstItemsClick itself, since the row number may not change and then no signal comes; with the
// list empty only the buttons update. When DeleteEntry raises, the row is removed before the error
// travels on.
void TLookupEditorDialog::btnDeleteClick() {
  const int row = lstItems->currentRow();
  if (row < 0) return;
  const int id = row + 1;
  const QString question = DeleteQuestion(variant_, list_->Name(id), list_->TaskCount(id));
  if (Desktop().MessageBox(QStringLiteral("Message"), question, Msg::Warning, Msg::Yes | Msg::No | Msg::Cancel,
                           Msg::Yes, this) != Msg::Yes)
    return;
  // The entry leaves the store first of all, so the list follows it even when a later
  // step (a damaged archive file) fails; the caller learns of the change either way.
  changed_ = true;
  const auto removeItem = [this, row] {
    filling_ = true;
    if (glyphList_ != nullptr) glyphList_->DeleteItemGlyph(row);
    delete lstItems->takeItem(row);
    filling_ = false;
    if (lstItems->count() > 0) lstItems->setCurrentRow(std::min(row, lstItems->count() - 1));
    lstItemsClick();
  };
  try {
    DeleteEntry(*list_, app_, id, selection_);
  } catch (...) {
    removeItem();
    throw;
  }
  removeItem();
}

void TLookupEditorDialog::btnHelpClick() { ShowHelpContext(kHelpContext); }

// The wait cursor lasts only while the dialog is built, not while it is open. The result of exec
// is not used: when nothing was changed the function returns false and leaves the caller's default
// id and arrays as they were; otherwise it copies the dialog's selection back into them, with
// whatever the deletes did to it.
bool ShowLookupEditor(TLookupKind kind, TTodoAppHandler& app, const TLTImageList* images, int32_t& defaultId,
                      TIdArray& include, bool stayOnTop, TIdArray& exclude, QWidget* parent) {
  std::unique_ptr<TLookupEditorDialog> dialog;
  {
    const ScopedWaitCursor wait;
    dialog = std::make_unique<TLookupEditorDialog>(kind, app, images, TSelection{defaultId, include, exclude}, parent);
    if (stayOnTop) dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  dialog->exec();
  if (!dialog->Changed()) return false;
  defaultId = dialog->Selection().defaultId;
  include = dialog->Selection().include;
  exclude = dialog->Selection().exclude;
  return true;
}
