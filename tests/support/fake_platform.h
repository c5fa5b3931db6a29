#pragma once

#include <QList>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "platform/platform.h"

// Scripted file dialogs: each Ask takes the next answer (a path, or nothing
// for a cancel) and records what it was shown and for which window.
class ScriptedDialogs : public DialogPresenter {
 public:
  struct Shown {
    DialogMode mode;
    QString filter;
    QString currentName;
    QString title;
    QString initDir;
    QWidget* owner;
  };
  std::deque<std::optional<QString>> answers;
  QList<Shown> shown;

  std::optional<QString> Ask(DialogMode mode, const QString& qtFilter, const QString& currentName,
                             const QString& title, const QString& initDir, QWidget* owner) override {
    shown.append({mode, qtFilter, currentName, title, initDir, owner});
    if (answers.empty()) return std::nullopt;
    const bool cancelled = !answers.front().has_value();
    const QString name = cancelled ? QString() : *answers.front();
    answers.pop_front();
    if (cancelled) return std::nullopt;
    return name;
  }
};

class RecordingMessages : public MessageBox {
 public:
  struct Shown {
    QString text;
    MsgIcon icon;
    QString title;
  };
  QList<Shown> shown;
  std::function<void()> onShow;  // lets a test act while the box "is open"
  void Show(const QString& text, MsgIcon icon, const QString& title) override {
    shown.append({text, icon, title});
    if (onShow) onShow();
  }
};

class RecordingShell : public Shell {
 public:
  QStringList opened;
  bool Open(const QString& target) override {
    opened << target;
    return true;
  }
};

// Scripted folder picker: each ChooseFolder takes the next answer (empty
// text for a cancel) and records where it started and under which owner.
class ScriptedFolderPicker : public FolderPicker {
 public:
  struct Shown {
    QString startFolder;
    QString title;
    QWidget* owner;
  };
  std::deque<QString> answers;
  QList<Shown> shown;
  QString ChooseFolder(const QString& startFolder, const QString& title, QWidget* owner) override {
    shown.append({startFolder, title, owner});
    if (answers.empty()) return QString();
    const QString answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

struct FakePlatform {
  MemorySettingsStore settings;
  RecordingMessages messages;
  ScriptedDialogs dialogs;
  RecordingShell shell;
  ScriptedFolderPicker folders;
  Platform platform{settings, messages, dialogs, shell, folders};
};
