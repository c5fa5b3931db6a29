#pragma once

#include <QWidget>

#include "controls/media/video_decoder.h"

// The area the picture is drawn on: the newest picture scaled to fit, keeping
// its shape, on black; or a short reason when the file could not be opened.
// It is a widget of its own so full screen can lift it out of the window.
class MovieSurface : public QWidget {
  Q_OBJECT
 public:
  explicit MovieSurface(QWidget* parent = nullptr);

  void SetPicture(media::VideoFramePtr picture);
  void SetMessage(const QString& text);

 Q_SIGNALS:
  void DoubleClicked();
  void EscapePressed();
  // Full screen only: the surface's own window was closed (and is hidden).
  void CloseRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  media::VideoFramePtr picture_;
  QString message_;
};
