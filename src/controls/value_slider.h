#pragma once

#include <QSlider>

// The vertical setting slider. ValueChanged is raised during every write that
// changes the value (from the user or the program) and never for a write of
// the value already held: the two pitch handlers write 0 into each other's
// slider and rely on that to stop. Writes outside min..max are clamped.
//
// The user moves it with the mouse only: its keys belong to the hotkeys and
// step commands, whose ranges it must not go past (a slider of its own
// would take Shift+End to its maximum, as Qt's slider ignores Shift).
class ValueSlider : public QSlider {
  Q_OBJECT
 public:
  ValueSlider(int min, int max, int value, QWidget* parent = nullptr);

  int min() const { return minimum(); }
  int max() const { return maximum(); }

 Q_SIGNALS:
  void ValueChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
