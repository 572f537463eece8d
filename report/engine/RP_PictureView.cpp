// The picture view.
#include "report/engine/RP_PictureView.h"

#include "report/engine/RP_Errors.h"
#include "report/engine/RP_BuildContext.h"
#include "report/engine/RP_Globals.h"
#include "report/engine/RP_StringTable.h"
#include "report/engine/RP_Utils.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// Every check in ReadFromStream that finds a kind, end offset or byte count out of range ends
// here. The load stops with ErpLoadError and the unsupported-format text.
[[noreturn]] void PictureDamaged() { throw ErpLoadError(rpLoadStr(rpStrings::UnsupportedFormat)); }

// Any BlobType other than btJPG, btICO or btWMF gives a bitmap; this covers btBMP and out-of-range
// values such as 7.
int KindOfBlob(int blobType) {
  switch (blobType) {
    case rpBlobType::btJPG:
      return rpGraphicKind::Jpeg;
    case rpBlobType::btICO:
      return rpGraphicKind::Icon;
    case rpBlobType::btWMF:
      return rpGraphicKind::Metafile;
    default:
      return rpGraphicKind::Bitmap;
  }
}

}  // namespace

TrpPictureView::TrpPictureView() {
  Typ = rpObjectType::Picture;
  Flags = rpPictureFlag::Stretched | rpPictureFlag::KeepAspect;
  SetBaseName(QStringLiteral("Picture"));
  TrpVariables& constants = rpGlobals().Constants();
  constants.SetVariable(QStringLiteral("btBMP"), rpBlobType::btBMP);
  constants.SetVariable(QStringLiteral("btJPG"), rpBlobType::btJPG);
  constants.SetVariable(QStringLiteral("btICO"), rpBlobType::btICO);
  constants.SetVariable(QStringLiteral("btWMF"), rpBlobType::btWMF);
}

void TrpPictureView::DeclareProperties() {
  TrpView::DeclareProperties();
  AddProperty(QStringLiteral("Picture"), rpProp::WithEditor, true);
  AddProperty(QStringLiteral("Stretched"), rpProp::Boolean);
  AddProperty(QStringLiteral("Center"), rpProp::Boolean);
  AddProperty(QStringLiteral("KeepAspect"), rpProp::Boolean);
  AddProperty(QStringLiteral("DataField"), rpProp::Text, true);
  AddEnumProperty(QStringLiteral("BlobType"), QStringLiteral("btBMP;btJPG;btICO;btWMF"), {0, 1, 2, 3});
}

void TrpPictureView::SetPropValue(const QString& name, const TrpValue& value) {
  const QString n = name.toUpper();
  auto flag = [this, &value](int bit) { Flags = value.ToBoolean() ? (Flags | bit) : (Flags & ~bit); };
  if (n == QLatin1String("CENTER")) {
    flag(rpPictureFlag::Center);
  } else if (n == QLatin1String("KEEPASPECT")) {
    flag(rpPictureFlag::KeepAspect);
  } else if (n == QLatin1String("BLOBTYPE")) {
    // Only the low 8 bits are kept, with no range check. KindOfBlob turns any unknown value into a
    // bitmap.
    BlobType = static_cast<uint8_t>(value.ToInteger());
  } else if (n == QLatin1String("PICTURE")) {
    // A file name, as LOADFROMFILE takes it once evaluated.
    const QString file = value.ToString();
    // Any failure leaves the picture empty rather than keeping the old one: an empty name, no such
    // path, or a file that LoadFromFile rejects.
    if (file.isEmpty() || !QFileInfo::exists(file) || !Picture.LoadFromFile(file)) Picture.Clear();
  } else {
    TrpView::SetPropValue(name, value);
  }
}

TrpValue TrpPictureView::GetPropValue(const QString& name) {
  const QString n = name.toUpper();
  if (n == QLatin1String("CENTER")) return (Flags & rpPictureFlag::Center) != 0;
  if (n == QLatin1String("KEEPASPECT")) return (Flags & rpPictureFlag::KeepAspect) != 0;
  if (n == QLatin1String("BLOBTYPE")) return static_cast<int>(BlobType);
  // Reading Picture gives whether a graphic is held, not the file name that was set.
  if (n == QLatin1String("PICTURE")) return !Picture.IsEmpty();
  return TrpView::GetPropValue(name);
}

TrpValue TrpPictureView::DoMethod(const QString& name, const QString& p1, const QString& p2, const QString& p3) {
  if (name.toUpper() == QLatin1String("LOADFROMFILE")) {
    // p1 is first evaluated as an expression. The file must be a regular file, whereas PICTURE
    // accepts any existing path.
    const QString file = Context().Parser().Calc(p1).ToString();
    if (file.isEmpty() || !QFileInfo(file).isFile() || !Picture.LoadFromFile(file)) Picture.Clear();
    return TrpValue::Null();
  }
  return TrpView::DoMethod(name, p1, p2, p3);
}

void TrpPictureView::LoadFromBlob(const QByteArray& data, bool isNull) {
  if (isNull) {
    Picture.Clear();
  } else {
    // The kind comes from BlobType at the moment the blob is read, so BlobType must be set before
    // the field's data arrives.
    Picture.Assign(KindOfBlob(BlobType), data);
  }
}

QString TrpPictureView::PictureName() const { return Name.isEmpty() ? QStringLiteral("Picture") : Name; }

QString TrpPictureView::RefusalMessage() const {
  const QString refusal = Picture.Refusal();
  return refusal.isEmpty() ? QString() : QStringLiteral("%1 not drawn: %2.").arg(PictureName(), refusal);
}

// Stretched without KeepAspect gives rect itself. With KeepAspect, a rect of 200 x 100 and a
// picture of 400 x 100 give kx = 0.5 and ky = 1, so the height becomes 50 and the width stays 200;
// Center then moves it down 25. Unstretched, the natural size times ScaleX and ScaleY sits at the
// top-left or centred.
QRect TrpPictureView::PictureRect(const QRect& rect) const {
  const QSize size = Picture.Size();
  if (size.isEmpty()) return rect;
  QRect r = rect;
  if (Flags & rpPictureFlag::Stretched) {
    if (Flags & rpPictureFlag::KeepAspect) {
      const double kx = static_cast<double>(rect.width()) / size.width();
      const double ky = static_cast<double>(rect.height()) / size.height();
      if (kx >= ky) {
        r.setWidth(rpRound(size.width() * ky));
      } else {
        r.setHeight(rpRound(size.height() * kx));
      }
      if (Flags & rpPictureFlag::Center) r.translate((rect.width() - r.width()) / 2, (rect.height() - r.height()) / 2);
    }
  } else {
    r.setSize(QSize(rpRound(size.width() * ScaleX), rpRound(size.height() * ScaleY)));
    // A picture larger than rect gets a negative shift here, and Draw's clip trims what overhangs.
    if (Flags & rpPictureFlag::Center) r.translate((rect.width() - r.width()) / 2, (rect.height() - r.height()) / 2);
  }
  return r;
}

void TrpPictureView::Draw(QPainter& canvas) {
  BeginDraw(&canvas);
  CalcGaps();
  ShowBackground();
  const QRect rect(Left, Top, Width, Height);
  if (!Picture.IsEmpty()) {
    canvas.save();
    // Clipping keeps an unstretched or centred picture that is larger than the box inside it.
    canvas.setClipRect(rect);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    // The last argument is true only when IsPrinting is set and the painter's device is a printer.
    const bool printer = canvas.device() && canvas.device()->devType() == QInternal::Printer;
    Picture.Draw(canvas, PictureRect(rect), IsPrinting && printer);
    canvas.restore();
  } else if (!IsPrinting || Picture.Kind() != rpGraphicKind::None) {
    // The empty picture: outside a build, or where the bytes could not be decoded. A
    // picture refused for what it would cost says so in its place.
    canvas.save();
    canvas.setClipRect(rect);
    canvas.setPen(QPen(Qt::gray, 0));
    // A grey 15 x 15 box crossed by a diagonal marks the corner. While printing, a view with no
    // graphic at all skips this placeholder and draws only its background and frame.
    canvas.drawRect(Left + 1, Top + 2, 15, 15);
    canvas.drawLine(Left + 1, Top + 2, Left + 16, Top + 17);
    QFont font = TrpFont{}.ToQFont();
    font.setPointSize(8);
    canvas.setFont(font);
    canvas.setPen(Qt::black);
    const QString refusal = RefusalMessage();
    const QString caption = refusal.isEmpty() ? QStringLiteral("(Empty picture)") : refusal;
    // The caption starts to the right of the box. Widths clamp at 0, so a view narrower than 20
    // gets an empty text rectangle rather than a negative one.
    canvas.drawText(QRect(Left + 20, Top + 3, std::max(0, Width - 20), std::max(0, Height - 3)),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
    canvas.restore();
  }
  ShowFrame();
  RestoreCoord();
}

// For a tail written at offset 1000 with 500 bytes: the kind goes at 1000, BlobType at 1001 and a
// 0 at 1002, the bytes fill 1006 to 1505, and 1506 is patched in at 1002. The seek back to the end
// lets the next record follow the bytes.
void TrpPictureView::WriteToStream(QIODevice& stream) {
  TrpView::WriteToStream(stream);
  rpWriteByte(stream, static_cast<uint8_t>(Picture.Kind()));
  rpWriteByte(stream, BlobType);
  const qint64 offsetAt = stream.pos();
  rpWriteInt(stream, 0);
  if (stream.write(Picture.Data()) != Picture.Data().size()) throw EWriteError(rpLoadStr(rpStrings::StreamWriteError));
  const qint64 end = stream.pos();
  // The offset field is 32 bits, so an end past INT32_MAX cannot be recorded and the write fails
  // instead.
  if (end > INT32_MAX || !stream.seek(offsetAt)) throw EWriteError(rpLoadStr(rpStrings::StreamWriteError));
  rpWriteInt(stream, static_cast<int32_t>(end));
  if (!stream.seek(end)) throw EWriteError(rpLoadStr(rpStrings::StreamWriteError));
}

void TrpPictureView::ReadFromStream(QIODevice& stream, int version) {
  TrpView::ReadFromStream(stream, version);
  const int kind = rpReadByte(stream);
  if (kind > rpGraphicKind::Jpeg) PictureDamaged();
  // The BlobType byte is present only from version 1.1 on; version 1.0 gives 10 and leaves
  // BlobType as it was.
  if (VersionMajor * 10 + VersionMinor > 10) BlobType = rpReadByte(stream);
  const qint64 end = rpReadInt(stream);
  // The end must lie between the current position and the stream's size, so the length below is
  // never negative or past the data.
  if (end < stream.pos() || end > stream.size()) PictureDamaged();
  QByteArray bytes;
  if (kind != rpGraphicKind::None) {
    const qint64 length = end - stream.pos();
    bytes = stream.read(length);
    if (bytes.size() != length) PictureDamaged();
  }
  // Seeking to the end also skips any bytes after a None kind, so the next record starts where the
  // writer put it.
  if (!stream.seek(end)) PictureDamaged();
  Picture.Assign(kind, std::move(bytes));
}
