#pragma once

#include <QString>
#include <optional>

enum class DialogMode { Open, Save };

// Shows a file dialog and returns the chosen path, or nothing when cancelled.
// The desktop presenter uses Qt's dialog; tests script the answers.
class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  virtual std::optional<QString> Ask(DialogMode mode, const QString& qtFilter, const QString& currentName,
                                     const QString& title, const QString& initDir) = 0;
};

class QtDialogPresenter : public DialogPresenter {
 public:
  std::optional<QString> Ask(DialogMode mode, const QString& qtFilter, const QString& currentName,
                             const QString& title, const QString& initDir) override;
};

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
  bool ShowOpen() { return show(DialogMode::Open); }
  bool ShowSave() { return show(DialogMode::Save); }

  // "desc|*.a;*.b|All Files (*.*)|*.*" -> "desc (*.a *.b);;All Files (*)"
  static QString ToQtFilter(const QString& filter);

 private:
  bool show(DialogMode mode);
  DialogPresenter& presenter_;
};
