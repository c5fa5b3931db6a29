#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

// A Qt file dialog waits in its own event loop: a timer meets it there,
// hands it to the test and then cancels it, unless the test answered it.
// The timer keeps running while the meeter lives, so every dialog is met.
class DialogMeeter : public QObject {
 public:
  explicit DialogMeeter(std::function<void(QFileDialog*)> meet) : meet_(std::move(meet)) {
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (busy_ || !dialog) return;
      busy_ = true;  // the test may wait, and so run this timer, inside meet_
      ++met;
      const QPointer<QFileDialog> open(dialog);
      meet_(dialog);
      if (open && open->isVisible()) open->reject();
      busy_ = false;
    });
    timer_.start();
  }
  int met = 0;

 private:
  std::function<void(QFileDialog*)> meet_;
  QTimer timer_;
  bool busy_ = false;
};
