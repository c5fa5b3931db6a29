#pragma once

#include <QString>

// Opens a document or a web address with the desktop's own handler.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual bool Open(const QString& target) = 0;
};

class DesktopShell : public Shell {
 public:
  bool Open(const QString& target) override;
};

// The folder the running program lives in.
QString ProgramFolder();
