#pragma once

#include <QSlider>

// The horizontal time slider (whole seconds). DragStarted/DragEnded come only
// from the user taking and releasing the thumb, never from a program write:
// the position handler writes the value on every report and must not pause
// playback by doing so. A click on the rail jumps there and starts a drag.
// Otherwise the value moves only by program writes: no keys, no wheel,
// since a thumb moved without a drag would show a position nothing seeks to.
class TimeSlider : public QSlider {
  Q_OBJECT
 public:
  explicit TimeSlider(QWidget* parent = nullptr);

  int min() const { return minimum(); }
  int max() const { return maximum(); }
  void setMin(int v) { setMinimum(v); }
  void setMax(int v) { setMaximum(v); }

  static QString TimeText(int seconds);  // h:mm:ss, for the thumb's tooltip

 Q_SIGNALS:
  void DragStarted(int value);
  void DragEnded(int value);

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  void updateTip();
};
