#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A flat button that shows a picture and no caption; highlighted while the
// mouse is over it or it is pressed. The menu borrows its picture.
class PictureButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit PictureButton(QWidget* parent = nullptr);

  void setPicture(const QPixmap& picture);
  const QPixmap& picture() const { return picture_; }

 Q_SIGNALS:
  void Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPixmap picture_;
  bool hover_ = false;
};
