#include "snapshots/frm_snapshot.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <filesystem>
#include <system_error>

#include "controls/design.h"
#include "controls/media/whole_file.h"
#include "player/frm_main.h"
#include "snapshots/mod_general.h"

using design::Tw;

namespace {

QPointer<frmSnapshot> g_open;

// Design sizes in twips.
constexpr int kFrameWidth = 3075;
constexpr int kFrameHeight = 670;
constexpr int kPreviewTop = 10;

QString SaveAsFilter(int format) {
  switch (format) {
    case 0: return QStringLiteral("Bitmap files (*.bmp)|*.bmp");
    case 1: return QStringLiteral("JPG files (*.jpg)|*.jpg");
    case 2: return QStringLiteral("PNG files (*.png)|*.png");
    case 3: return QStringLiteral("TIF files (*.tif)|*.tif");
    case 4: return QStringLiteral("GIF files (*.gif)|*.gif");
    default: return QString();
  }
}

bool SameFile(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

// Across file systems: a whole copy is written beside the target and swapped
// in at once (WriteWholeFile), and only then is the source removed.
bool CopyOver(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) return false;
  in.close();
  if (!media::WriteWholeFile(QFile::encodeName(target).toStdString(), bytes.constData(),
                             static_cast<std::size_t>(bytes.size())))
    return false;
  QFile::remove(source);
  return true;
}

// Moves source to target, replacing a file of that name. Afterwards the
// target is either the whole snapshot or exactly what it was before: a
// rename swaps it in one step, and nothing is deleted first.
bool MoveOver(const QString& source, const QString& target) {
  std::error_code error;
  std::filesystem::rename(FsPath(source), FsPath(target), error);
  if (!error) return true;
  if (error != std::errc::cross_device_link) return false;
  return CopyOver(source, target);
}

}  // namespace

frmSnapshot::frmSnapshot(Platform& platform) : dlgSnapshot(platform.dialogs), platform_(platform) {
  design::SetUpFixedWindow(this, QStringLiteral("Snapshot preview"));
  pctPreview = new QLabel(this);
  design::Place(pctPreview, QStringLiteral("pctPreview"), 0, 0, 6225, 4485);
  fraButtons = new QWidget(this);
  design::Place(fraButtons, QStringLiteral("fraButtons"), 1620, 4800, kFrameWidth, kFrameHeight);
  cmdDiscard = design::AddCaptionButton(fraButtons, QStringLiteral("cmdDiscard"), QStringLiteral("Discard"),
                                                  QStringLiteral("Discard snapshot"), 165, 15, 825, 645);
  cmdSave = design::AddCaptionButton(fraButtons, QStringLiteral("cmdSave"), QStringLiteral("Save"),
                                               QStringLiteral("Save snapshot under generic file name"), 1125, 15,
                                               825, 645);
  cmdSaveAs = design::AddCaptionButton(fraButtons, QStringLiteral("cmdSaveAs"), QStringLiteral("Save As"),
                                                 QStringLiteral("Save As"), 2085, 15, 825, 645);
  connect(cmdDiscard, &PictureButton::Click, this, &frmSnapshot::cmdDiscard_Click);
  connect(cmdSave, &PictureButton::Click, this, &frmSnapshot::cmdSave_Click);
  connect(cmdSaveAs, &PictureButton::Click, this, &frmSnapshot::cmdSaveAs_Click);
}

frmSnapshot* frmSnapshot::instance() { return g_open.data(); }

frmSnapshot* frmSnapshot::ShowPreview(Platform& platform) {
  // A snapshot taken while the window is open shows in it at once, so every
  // snapshot gets its preview and the buttons act on the one on view.
  if (frmSnapshot* open = instance(); open && open->isVisible()) {
    const QSize before = open->size();
    open->Load();
    if (open->size() != before) design::CentreOnScreen(open);
  }
  return design::ShowSingleInstance(g_open, frmMain::instance(), platform);
}

void frmSnapshot::Load() {
  path_ = modGeneral::snapshotPath;
  saved_ = false;

  // Read through QImage: QPixmap's file cache could hand back the previous
  // snapshot's picture for a file overwritten within the same second.
  const QImage image(modGeneral::PreviewBitmapPath());
  const int frameWidth = fraButtons->width();
  const int frameHeight = fraButtons->height();
  // The picture shows at its own size unless the window would then not fit
  // the screen; then it shows scaled down (the files keep their size), so
  // the buttons below it are always on the screen.
  const QSize room = design::AvailableClientSize(this);
  const QSize pictureRoom(std::max(1, room.width()), std::max(1, room.height() - 2 * frameHeight));
  QSize shown = image.isNull() ? QSize(0, 0) : image.size();
  if (shown.width() > pictureRoom.width() || shown.height() > pictureRoom.height())
    shown = shown.scaled(pictureRoom, Qt::KeepAspectRatio);
  const QPixmap picture =
      image.size() == shown ? QPixmap::fromImage(image)
                            : QPixmap::fromImage(image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  pctPreview->setPixmap(picture);
  pctPreview->resize(shown);

  // The design's outer height (2 x frame + picture + 200 twips) budgets the
  // 200 twips for title bar and borders; here the client area gets the rest.
  // The width is the client's, so a wide picture is never cut by the border.
  const int width = std::max(shown.width(), frameWidth);
  const int height = 2 * frameHeight + shown.height();
  pctPreview->move((width - shown.width()) / 2, Tw(kPreviewTop));
  fraButtons->move((width - frameWidth) / 2, frameHeight / 2 + shown.height());
  setFixedSize(width, height);
}

void frmSnapshot::cmdDiscard_Click() {
  if (!saved_) QFile::remove(path_);
  close();
}

void frmSnapshot::cmdSave_Click() { close(); }

void frmSnapshot::cmdSaveAs_Click() {
  dlgSnapshot.DialogTitle = QStringLiteral("Save snapshot as ...");
  dlgSnapshot.InitDir = modGeneral::snapshotFolder;
  dlgSnapshot.Filter = SaveAsFilter(modGeneral::snapshotFormat);
  // A cancel moves nothing: the name still held from an earlier choice is
  // not a new request.
  if (!dlgSnapshot.ShowSave(this)) return;
  const QString target = dlgSnapshot.FileName;
  if (SameFile(path_, target)) {
    // Chosen under its own name: it stays, and Discard must not delete it.
    saved_ = true;
    return;
  }
  // The dialog gives an existing name only after the user agreed to replace
  // that file.
  const QFileInfo existing(target);
  const bool replacing = existing.exists() || existing.isSymLink();
  if (MoveOver(path_, target)) {
    path_ = target;
    saved_ = true;
    return;
  }
  // A failed move leaves the snapshot where it was. A new name that can't be
  // written passes quietly; a replacement the user confirmed must not look
  // as if it happened.
  if (replacing) {
    const frmMain* main = frmMain::instance();
    platform_.messages.Show(QStringLiteral("The snapshot could not replace\n%1\nThat file was left as it was.")
                                .arg(QDir::toNativeSeparators(target)),
                            MsgIcon::Warning, main ? main->AppTitle() : QString());
  }
}

void frmSnapshot::closeEvent(QCloseEvent* event) {
  if (g_open == this) g_open = nullptr;
  QWidget::closeEvent(event);
}
