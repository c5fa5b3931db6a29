/*
 * Attaches helper objects, each owned by the window it watches through an event filter, that react
 * to the program's own show and hide events. HandBack notes on show which window should get the
 * keyboard back and activates it on hide, falling back to the visible main window; FirstShow
 * activates its window on the first show, then removes itself.
 */
#include "platform/window_focus.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace window_focus {

namespace {

QWidget* VisibleMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
  return nullptr;
}

class HandBack : public QObject {
 public:
  HandBack(QWidget* window, QWidget* backTo) : QObject(window), window_(window), backTo_(backTo), fixed_(backTo) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only show and hide events the program causes count; those the window system sends on its
    // own, such as a minimize, are skipped.
    if (watched != window_ || event->spontaneous()) return false;
    if (event->type() == QEvent::Show && !fixed_) {
      QWidget* active = QApplication::activeWindow();
      // When the watched window is already active, the window noted earlier is kept.
      if (active != window_) backTo_ = active;
    } else if (event->type() == QEvent::Hide) {
      handBack();
    }
    return false;
  }

 private:
  void handBack() {
    QWidget* to = backTo_;
    if (!fixed_) {
      // Another window that already has the keyboard keeps it (the main
      // window closing every other one).
      const QWidget* active = QApplication::activeWindow();
      if (active && active != window_) return;
      if (!to || !to->isVisible()) to = VisibleMainWindow();
    }
    // Never activates the closing window itself or a hidden one.
    if (to && to != window_ && to->isVisible()) to->activateWindow();
  }

  QWidget* window_;
  // QPointer goes null if that window is destroyed, which handBack treats as gone.
  QPointer<QWidget> backTo_;
  bool fixed_;  // a window named by the caller, never another
};

class FirstShow : public QObject {
 public:
  explicit FirstShow(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !event->spontaneous()) {
      watched->removeEventFilter(this);
      static_cast<QWidget*>(watched)->activateWindow();
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void HandBackOnClose(QWidget* window, QWidget* backTo) { new HandBack(window, backTo); }

void ActivateOnFirstShow(QWidget* window) { new FirstShow(window); }

}  // namespace window_focus
