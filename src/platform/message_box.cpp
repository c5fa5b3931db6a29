/*
 * Turns the program's icon choice into Qt's and shows a message box with a single OK button,
 * waiting until the user closes it.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

void QtMessageBox::Show(const QString& text, MsgIcon icon, const QString& title) {
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  switch (icon) {
    case MsgIcon::None: qicon = QMessageBox::NoIcon; break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::Warning: qicon = QMessageBox::Warning; break;
    case MsgIcon::Critical: qicon = QMessageBox::Critical; break;
    case MsgIcon::Question: qicon = QMessageBox::Question; break;
  }
  // Parented to the active window, if there is one, so the box opens over it.
  QMessageBox box(qicon, title, text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}
