#include "controls/time_slider.h"

#include <QProxyStyle>
#include <QWheelEvent>

namespace {

// Left click on the rail moves the thumb straight to the click, as users of
// media players expect, instead of paging towards it.
class AbsoluteClickStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

}  // namespace

TimeSlider::TimeSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  auto* style = new AbsoluteClickStyle();
  style->setParent(this);
  setStyle(style);
  setRange(0, 1000);
  setValue(500);
  // Keys belong to the window's hotkeys; a focused time slider would move
  // without the drag events the position handler depends on.
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QSlider::sliderPressed, this, [this] { Q_EMIT DragStarted(value()); });
  connect(this, &QSlider::sliderReleased, this, [this] { Q_EMIT DragEnded(value()); });
  connect(this, &QSlider::valueChanged, this, [this](int) { updateTip(); });
  updateTip();
}

QString TimeSlider::TimeText(int seconds) {
  const QChar sign = seconds < 0 ? QLatin1Char('-') : QChar();
  const qint64 s = qAbs(static_cast<qint64>(seconds));
  QString text = QStringLiteral("%1:%2:%3")
                     .arg(s / 3600)
                     .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
                     .arg(s % 60, 2, 10, QLatin1Char('0'));
  return sign.isNull() ? text : sign + text;
}

void TimeSlider::wheelEvent(QWheelEvent* event) { event->ignore(); }

void TimeSlider::updateTip() { setToolTip(TimeText(value())); }
