// Components, data sets and fields by name.
#include "report/engine/RP_Errors.h"
#include "report/engine/RP_Format.h"
#include "report/engine/RP_Host.h"
#include "report/engine/RP_StringTable.h"
#include "report/engine/RP_Utils.h"

#include <QPointer>

namespace {

// Registered top-level components, shared by every lookup here. QPointer turns an entry null once
// its object is destroyed, and SameName then skips that entry.
QList<QPointer<QObject>>& TopLevel() {
  static QList<QPointer<QObject>> components;
  return components;
}

// Case-insensitive comparison of the object name; a null object never matches.
bool SameName(const QObject* object, const QString& name) {
  return object && object->objectName().compare(name, Qt::CaseInsensitive) == 0;
}

// findChildren searches all descendants, not just direct children, so the first match at any depth
// wins. A null parent finds nothing.
QObject* ChildNamed(QObject* parent, const QString& name) {
  if (!parent) return nullptr;
  for (QObject* child : parent->findChildren<QObject*>()) {
    if (SameName(child, name)) return child;
  }
  return nullptr;
}

QObject* TopLevelNamed(const QString& name) {
  for (const QPointer<QObject>& component : TopLevel()) {
    if (SameName(component, name)) return component;
  }
  return nullptr;
}

[[noreturn]] void Missing(const QString& name) { throw EClassNotFound(rpLoadStr(rpStrings::Missing) + name); }

// Splits at "."; a part that begins with a double quote runs to the end.
QStringList SplitName(const QString& text) {
  QStringList parts;
  qsizetype start = 0;
  // Example: Table1."Order.Date" gives Table1 and "Order.Date", with the quotes kept. An empty
  // text gives one empty part, and a trailing dot adds an empty last part.
  while (start <= text.size()) {
    if (start < text.size() && text[start] == u'"') {
      parts << text.mid(start);
      break;
    }
    const qsizetype dot = text.indexOf(u'.', start);
    if (dot < 0) {
      parts << text.mid(start);
      break;
    }
    parts << text.mid(start, dot - start);
    start = dot + 1;
  }
  return parts;
}

// Accepts a table data set itself, or the table behind a DB data set. Anything else, null
// included, gives nullptr.
TrpTableDataSet* AsTable(QObject* component) {
  if (auto* table = dynamic_cast<TrpTableDataSet*>(component)) return table;
  if (auto* db = dynamic_cast<TrpDBDataSet*>(component)) return db->TableDataSet();
  return nullptr;
}

// Maps the band being printed to the data band whose data set serves its fields. Page, report,
// master and group bands all read from the master data; unlisted band types give -1.
int DataBandFor(int bandType) {
  switch (bandType) {
    case rpBand::ReportTitle:
    case rpBand::ReportSummary:
    case rpBand::PageHeader:
    case rpBand::PageFooter:
    case rpBand::MasterHeader:
    case rpBand::MasterData:
    case rpBand::MasterFooter:
    case rpBand::GroupHeader:
    case rpBand::GroupFooter: return rpBand::MasterData;
    case rpBand::DetailData:
    case rpBand::DetailFooter: return rpBand::DetailData;
    case rpBand::SubdetailData:
    case rpBand::SubdetailFooter: return rpBand::SubdetailData;
    case rpBand::CrossData:
    case rpBand::CrossFooter: return rpBand::CrossData;
    default: return -1;
  }
}

}  // namespace

void rpRegisterTopLevelComponent(QObject* component) {
  // Null and already registered components are ignored, so registering twice keeps one entry.
  if (component && !TopLevel().contains(component)) TopLevel() << component;
}

void rpUnregisterTopLevelComponent(QObject* component) { TopLevel().removeAll(component); }

// A plain name is searched among the owner's descendants. A dotted name starts at a top-level
// component and descends at most two more levels, as in Form1.DB1.Table1; four or more parts find
// nothing. The split is at every dot, without SplitName's quote rule. A miss throws, so the result
// is never null.
QObject* rpFindComponent(QObject* owner, const QString& name) {
  const QStringList parts = name.split(u'.');
  QObject* found = nullptr;
  if (parts.size() == 1) {
    found = ChildNamed(owner, name);
  } else {
    found = TopLevelNamed(parts[0]);
    for (qsizetype i = 1; found && i < parts.size() && i <= 2; ++i) found = ChildNamed(found, parts[i]);
    if (parts.size() > 3) found = nullptr;
  }
  if (!found) Missing(name);
  return found;
}

// One part names a field of the current band's data set. Two parts name a component and its field.
// With three or four, all but the last part form the component path. Other counts, or a missing
// component, give an empty result.
TrpDataSetAndField rpGetDataSetAndField(TrpReportHost* host, const QString& text) {
  TrpDataSetAndField result;
  const QStringList parts = SplitName(text);
  QObject* owner = host ? host->Owner() : nullptr;
  QString field;
  try {
    switch (parts.size()) {
      case 1:
        result.dataSet = rpCurrentDataSet(host);
        field = parts[0];
        break;
      case 2:
        result.dataSet = AsTable(rpFindComponent(owner, parts[0]));
        field = parts[1];
        break;
      case 3:
      case 4:
        result.dataSet = AsTable(rpFindComponent(owner, parts.mid(0, parts.size() - 1).join(u'.')));
        field = parts.back();
        break;
      default: return result;
    }
  } catch (const EClassNotFound&) {
    return {};
  }
  // The field name is stored only when the data set lists it (case-insensitive match), in the
  // caller's spelling. A data set that lacks the field comes back with fieldName empty.
  if (!result.dataSet) return result;
  field = rpUnquote(field);
  try {
    for (const QString& name : result.dataSet->FieldNames()) {
      if (name.compare(field, Qt::CaseInsensitive) == 0) {
        result.fieldName = field;
        break;
      }
    }
  } catch (const std::exception&) {
    // a data set that cannot list its fields has none to offer
  }
  return result;
}

TrpValue rpGetFieldValue(TrpField& field) {
  if (TrpTableDataSet* table = field.DataSet(); table && !table->Active()) table->Open();
  if (field.HasTextHandler() || field.DataType() == TrpFieldType::WideString) return TrpValue(field.DisplayText());
  // Null becomes a typed blank: empty text for strings, false for booleans, integer 0 for every
  // other type.
  if (field.IsNull()) {
    switch (field.DataType()) {
      case TrpFieldType::String: return TrpValue(QString());
      case TrpFieldType::Boolean: return TrpValue(false);
      default: return TrpValue(0);
    }
  }
  return field.Value();
}

bool rpIsBlob(const TrpField& field) {
  switch (field.DataType()) {
    case TrpFieldType::Blob:
    case TrpFieldType::Memo:
    case TrpFieldType::Graphic:
    case TrpFieldType::FormattedMemo:
    case TrpFieldType::ParadoxOle:
    case TrpFieldType::DBaseOle:
    case TrpFieldType::TypedBinary: return true;
    default: return false;
  }
}

void rpCopyBlobToStream(const TrpField& field, QIODevice& stream) {
  stream.write(field.BlobData());
  // Rewinds, so the reader starts at position 0.
  stream.seek(0);
}

TrpFoundDataSet rpGetDataSet(QObject* owner, const QString& name) {
  TrpFoundDataSet found;
  // A name starting with 1 to 9 is a count, not a component: "25abc" gives a new user data set
  // with range end count 25. At most nine digits are read, so the count fits in 32 bits, and the
  // result owns the set.
  if (!name.isEmpty() && name[0] >= u'1' && name[0] <= u'9') {
    qsizetype digits = 0;
    while (digits < name.size() && name[digits].isDigit()) ++digits;
    auto user = std::make_unique<TrpUserDataset>();
    user->SetRangeEnd(reCount);
    user->SetRangeEndCount(static_cast<int>(std::min<int64_t>(rpTextToInteger(name.left(std::min<qsizetype>(digits, 9))), INT32_MAX)));
    found.dataSet = user.get();
    found.owned = std::move(user);
  } else {
    // Any other name must resolve to a TrpDataset; a component of another type is reported as
    // missing.
    found.dataSet = dynamic_cast<TrpDataset*>(rpFindComponent(owner, name));
    if (!found.dataSet) Missing(name);
  }
  found.dataSet->Init();
  return found;
}

TrpTableDataSet* rpCurrentDataSet(TrpReportHost* host) {
  if (!host) return nullptr;
  // If the band has no data band, or that band has no data set, the host's default is used. Only a
  // DB data set yields a table.
  const int dataBand = DataBandFor(host->CurrentBandType());
  TrpDataset* dataSet = dataBand >= 0 ? host->DataBandDataSet(dataBand) : nullptr;
  if (!dataSet) dataSet = host->DefaultDataSet();
  auto* db = dynamic_cast<TrpDBDataSet*>(dataSet);
  return db ? db->TableDataSet() : nullptr;
}

TrpRotatedFont rpCreateRotatedFont(const QFont& font) { return TrpRotatedFont{font, 900, 900}; }
