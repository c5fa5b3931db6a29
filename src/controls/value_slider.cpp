#include "controls/value_slider.h"

#include <QKeyEvent>

ValueSlider::ValueSlider(int min, int max, int value, QWidget* parent) : QSlider(Qt::Vertical, parent) {
  setRange(min, max);
  QSlider::setValue(value);
  setTickPosition(QSlider::NoTicks);
  setPageStep(qMax(1, (max - min) / 16));
  // QSlider emits valueChanged synchronously and only on a real change,
  // which is exactly the event rule the handlers are written against.
  connect(this, &QSlider::valueChanged, this, [this](int) { Q_EMIT ValueChanged(); });
  // A click leaves the keyboard where it was, with the window's hotkeys.
  setFocusPolicy(Qt::NoFocus);
}

void ValueSlider::keyPressEvent(QKeyEvent* event) { event->ignore(); }
