#pragma once

#include <QString>
#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

enum class DialogMode { Open, Save };

// Shows a file dialog and returns the chosen path, or nothing when cancelled.
// The desktop presenter uses Qt's dialog; tests script the answers. With an
// owner the dialog is modal to that window alone; without one, to the whole
// program.
class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  virtual std::optional<QString> Ask(DialogMode mode, const QString& qtFilter, const QString& currentName,
                                     const QString& title, const QString& initDir, QWidget* owner) = 0;
};

class QtDialogPresenter : public DialogPresenter {
 public:
  std::optional<QString> Ask(DialogMode mode, const QString& qtFilter, const QString& currentName,
                             const QString& title, const QString& initDir, QWidget* owner) override;
};

// Shows a Qt file or folder dialog with this title, opened at directory (a
// file path there selects that file) and offering the filter ("" for none),
// set up further by setUp, and waits for it.
//
// With an owner the dialog is modal to that window only: the other windows
// (the main window playing) keep their clicks and hotkeys meanwhile. Without
// one it opens over the active window and is modal to the whole program.
// When it closes, the window it opened over is made active again, so its
// keyboard focus works at once: without a window manager nothing else would
// hand it back. Returns the first chosen path; nothing when cancelled, or
// when the owner went away while the dialog was open (the dialog goes with
// it, and so may whoever asked).
std::optional<QString> RunFileDialog(QWidget* owner, const QString& title, const QString& directory,
                                     const QString& qtFilter, const std::function<void(QFileDialog&)>& setUp);

// The common file dialog: a filter in "description|pattern|description|pattern"
// form, and a file name that it keeps between shows. A cancel leaves the
// earlier name in place (the open command relies on that).
class CommonDialog {
 public:
  explicit CommonDialog(DialogPresenter& presenter) : presenter_(presenter) {}

  QString Filter;
  QString FileName;
  QString DialogTitle;
  QString InitDir;

  // True when the user chose a name; FileName then holds it. Callers that
  // must tell a cancel from a repeated choice test this, not FileName.
  // owner: the window the dialog belongs to (see DialogPresenter). A dialog
  // that is part of its owner window returns false without touching itself
  // when that window was destroyed while the dialog was open.
  bool ShowOpen(QWidget* owner = nullptr) { return show(DialogMode::Open, owner); }
  bool ShowSave(QWidget* owner = nullptr) { return show(DialogMode::Save, owner); }

  // "desc|*.a;*.b|All Files (*.*)|*.*" -> "desc (*.a *.b);;All Files (*)"
  static QString ToQtFilter(const QString& filter);

 private:
  bool show(DialogMode mode, QWidget* owner);
  DialogPresenter& presenter_;
};
