/*
 * Declares the message-box service: an icon choice, an abstract interface that callers show text
 * through, and its Qt implementation.
 */
#pragma once

#include <QString>
#include <QWidget>

enum class MsgIcon { None, Information, Warning, Critical, Question };

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  virtual void Show(const QString& text, MsgIcon icon, const QString& title) = 0;
};

class QtMessageBox : public MessageBox {
 public:
  void Show(const QString& text, MsgIcon icon, const QString& title) override;
};
