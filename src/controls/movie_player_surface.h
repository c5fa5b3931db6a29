#pragma once

#include <QWidget>

#include "controls/media/picture.h"

// The area the picture is drawn on: the newest picture, centred on black; or
// a short reason when the file could not be opened. The engine prepares
// each picture at the size it is drawn here (AreaChanged tells it that
// size), so painting is a plain copy. It is a widget of its own so full
// screen can lift it out of the window.
class MovieSurface : public QWidget {
  Q_OBJECT
 public:
  explicit MovieSurface(QWidget* parent = nullptr);

  void SetPicture(media::VideoFramePtr picture);
  void SetMessage(const QString& text);
  // The area in device pixels.
  QSize DeviceSize() const;

 Q_SIGNALS:
  void DoubleClicked();
  void EscapePressed();
  // The area's size in device pixels changed (a resize, full screen, a
  // screen of another pixel ratio).
  void AreaChanged(QSize device_pixels);
  // Full screen only: the surface's own window was closed (and is hidden).
  void CloseRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ReportArea();

  media::VideoFramePtr picture_;
  QString message_;
  QSize reported_;
};
