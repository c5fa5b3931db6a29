// Marks: running times the user returns to while practising.

#include "player/frm_main.h"

namespace {

// Below ten hours a mark is h:mm:ss. From ten hours on the hour field grows,
// so a mark keeps every hour digit: hh:mm:ss, hhh:mm:ss ...
QStringList MarkFields(const QString& mark) { return mark.split(QLatin1Char(':')); }

}  // namespace

QString frmMain::MarkText(const QString& runningTime) {
  // The running time without its hundredths: the first seven characters
  // below ten hours; the text up to the last colon from then on.
  const int lastColon = runningTime.lastIndexOf(QLatin1Char(':'));
  if (lastColon <= 7) return runningTime.left(7);
  return runningTime.left(lastColon);
}

double frmMain::MarkToSeconds(const QString& mark) {
  const QStringList f = MarkFields(mark);
  if (f.size() != 3) return 0;
  return f[0].toDouble() * 3600 + f[1].toInt() * 60 + f[2].toInt();
}

void frmMain::AddMarkCommand() {
  if (!(MoviePlayer->Duration() > 0)) return;
  for (QWidget* w : std::initializer_list<QWidget*>{lblMark, lstMark, button(QStringLiteral("cmdDeleteMark")),
                                                   button(QStringLiteral("cmdClearMark"))})
    w->show();
  lstMark->addItem(MarkText(lblPreviewTime->text()));
}

void frmMain::ClearMarksCommand() {
  lstMark->clear();
  for (QWidget* w : std::initializer_list<QWidget*>{lblMark, lstMark, button(QStringLiteral("cmdDeleteMark")),
                                                   button(QStringLiteral("cmdClearMark"))})
    w->hide();
}

void frmMain::cmdDeleteMark_Click() {
  const QList<QListWidgetItem*> selected = lstMark->selectedItems();
  if (selected.isEmpty()) {
    platform_.messages.Show(QStringLiteral("No item selected."), MsgIcon::Information, AppTitle());
    return;
  }
  delete lstMark->takeItem(lstMark->row(selected.first()));
  // The list moves its selection to the next mark by itself; a second
  // Delete would then remove a mark the user never picked.
  lstMark->setCurrentItem(nullptr);
  lstMark->clearSelection();
}

void frmMain::seekToMark(int index) {
  // markIndex can point past the end after deletions: no mark there, no seek.
  if (index < 0 || index >= lstMark->count()) return;
  MoviePlayer->SetPosition(MarkToSeconds(lstMark->item(index)->text()));
}

void frmMain::lstMark_Click() {
  const int row = lstMark->currentRow();
  if (row >= 0) seekToMark(row);
}

void frmMain::htkGoToSameMark_HotkeyPressed() {
  if (lstMark->count() == 0) return;
  seekToMark(markIndex);
}

void frmMain::htkNextMark_HotkeyPressed() {
  const int count = lstMark->count();
  if (count == 0) return;
  if (markIndex + 1 > count - 1)
    markIndex = 0;
  else
    ++markIndex;
  seekToMark(markIndex);
}

void frmMain::htkPreviousMark_HotkeyPressed() {
  const int count = lstMark->count();
  if (count == 0) return;
  if (markIndex - 1 < 0)
    markIndex = static_cast<std::int16_t>(count - 1);
  else
    --markIndex;
  seekToMark(markIndex);
}
