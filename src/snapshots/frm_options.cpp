/*
 * Builds the snapshot options window and lets the user change the snapshot folder and image
 * format, both held in modGeneral. Load copies the stored folder and format into the controls. A
 * folder picked through Change goes into modGeneral and the settings at once. A format click
 * changes modGeneral at once, and Done saves it to the settings. g_open points at the open window,
 * and closeEvent clears it.
 */
#include "snapshots/frm_options.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QPointer>

#include "controls/design.h"
#include "player/frm_main.h"
#include "snapshots/browse_for_folder_module.h"
#include "snapshots/mod_general.h"

using design::Tw;

namespace {

// QPointer reads null once the window it points at is destroyed, so instance() never returns a
// dead window.
QPointer<frmOptions> g_open;

// Only labels with a caption grow to their size hint; the empty folder label keeps its design
// width, so ShowFolder can shorten long paths to fit it.
QLabel* AddLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height, bool bold) {
  QLabel* label = design::AddLabel(parent, name, caption, left, top, width, height);
  label->setFont(design::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, bold));
  // A wider fallback face must not cut a caption off; nothing lies to the
  // right of these labels.
  if (!caption.isEmpty() && label->sizeHint().width() > label->width())
    label->resize(label->sizeHint().width(), label->height());
  return label;
}

// Checks both the native separator and '/', so a path given in either form counts.
bool EndsWithSeparator(const QString& path) {
  return path.endsWith(QDir::separator()) || path.endsWith(QLatin1Char('/'));
}

}  // namespace

frmOptions::frmOptions(Platform& platform) : platform_(platform) {
  design::SetUpFixedWindow(this, QStringLiteral("Snapshot location and format"));
  setFixedSize(Tw(8325), Tw(2535));

  lblGrabFolderCaption = AddLabel(this, QStringLiteral("lblGrabFolderCaption"),
                                  QStringLiteral("Snapshot Location Folder :"), 255, 240, 2550, 225, true);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  design::Place(frame, QStringLiteral("fraGrabFolder"), 255, 435, 6570, 405);
  fraGrabFolder = frame;
  lblSnapshotFolder = AddLabel(frame, QStringLiteral("lblSnapshotFolder"), QString(), 15, 115, 6510, 255, false);
  // Clear of the box's border on both sides.
  lblSnapshotFolder->setContentsMargins(Tw(45), 0, Tw(45), 0);
  cmdBrowseGrabOutput = design::AddCaptionButton(
      this, QStringLiteral("cmdBrowseGrabOutput"), QStringLiteral("Change"),
      QStringLiteral("Change output location for grabbed tracks"), 6990, 300, 930, 690);

  Label1 = AddLabel(this, QStringLiteral("Label1"), QStringLiteral("Snapshot Image Format :"), 270, 1215, 2295, 225,
                    true);
  static const char* const kCaptions[] = {"BMP", "JPEG", "PNG", "TIF", "GIF"};
  static const int kLefts[] = {225, 1575, 2925, 4260, 5595};
  auto* group = new QButtonGroup(this);
  // Button index i is both the group id and the snapshotFormat value, in the same order as
  // SnapshotExtension: bmp, jpg, png, tif, gif.
  for (int i = 0; i < 5; ++i) {
    auto* option = new QRadioButton(QString::fromLatin1(kCaptions[i]), this);
    design::Place(option, QStringLiteral("optImageFormat%1").arg(i), kLefts[i], 1755, 1110, 240);
    group->addButton(option, i);
    // i is captured by value, so each button reports its own index.
    connect(option, &QRadioButton::clicked, this, [this, i] { optImageFormat_Click(i); });
    optImageFormat[static_cast<size_t>(i)] = option;
  }
  // JPEG is checked until Load applies a stored format.
  optImageFormat[1]->setChecked(true);

  cmdDone = design::AddCaptionButton(this, QStringLiteral("cmdDone"), QStringLiteral("Done"),
                                               QStringLiteral("Change output location for grabbed tracks"), 6990,
                                               1455, 930, 690);
  connect(cmdBrowseGrabOutput, &PictureButton::Click, this, &frmOptions::cmdBrowseGrabOutput_Click);
  connect(cmdDone, &PictureButton::Click, this, &frmOptions::cmdDone_Click);
}

frmOptions* frmOptions::instance() { return g_open.data(); }

frmOptions* frmOptions::ShowOptions(Platform& platform) {
  return design::ShowSingleInstance(g_open, frmMain::instance(), platform);
}

// folder_ keeps the whole path, so Change always starts from the real folder and never from the
// shortened text.
void frmOptions::ShowFolder(const QString& folder) {
  folder_ = folder;
  // A path too long for the line keeps its start and the folder's own name
  // at its end; the whole path is the tooltip.
  lblSnapshotFolder->setText(QFontMetrics(lblSnapshotFolder->font())
                                 .elidedText(folder, Qt::ElideMiddle, lblSnapshotFolder->contentsRect().width()));
  lblSnapshotFolder->setToolTip(folder);
}

void frmOptions::Load() {
  ShowFolder(modGeneral::snapshotFolder);
  const int format = modGeneral::snapshotFormat;
  // A stored value outside 0..4 leaves the checked button as it was.
  if (format >= 0 && format <= 4) optImageFormat[static_cast<size_t>(format)]->setChecked(true);
}

// Only Done writes this value to the settings.
void frmOptions::optImageFormat_Click(int index) { modGeneral::snapshotFormat = static_cast<std::int16_t>(index); }

void frmOptions::cmdBrowseGrabOutput_Click() {
  QString start = folder_;
  // One trailing separator goes, but the root keeps its only one.
  if (start.size() > 1 && EndsWithSeparator(start)) start.chop(1);
  const QString chosen = BrowseForFolderModule::BrowseForFolder(platform_.folders, start, this);
  // An empty result is a cancel, so the folder, the label and the settings stay as they were.
  if (chosen.isEmpty()) return;
  // A root already ends with its separator; a second one would only make the
  // next start folder and every snapshot path odd.
  const QString folder = EndsWithSeparator(chosen) ? chosen : chosen + QDir::separator();
  modGeneral::snapshotFolder = folder;
  ShowFolder(folder);
  platform_.settings.SaveSetting(QStringLiteral("Options"), QStringLiteral("SnapshotFolder"), folder);
}

void frmOptions::cmdDone_Click() {
  // Saved as decimal text, which ParseSnapshotFormat reads back.
  platform_.settings.SaveSetting(QStringLiteral("Options"), QStringLiteral("SnapshotFormat"),
                                 QString::number(modGeneral::snapshotFormat));
  close();
}

void frmOptions::closeEvent(QCloseEvent* event) {
  // The slot is cleared only while it still points at this window, so a window closing late cannot
  // drop a newer one.
  if (g_open == this) g_open = nullptr;
  QWidget::closeEvent(event);
}
