#include "calculators/frm_key_calc.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cstdint>

#include "calculators/calculator_window.h"
#include "controls/design.h"
#include "controls/picture_button.h"
#include "player/frm_main.h"

using design::AddLabel;

namespace {

QPointer<frmKeyCalc> g_open;

// The last calculation outlives the window: a reopened window applies it
// until both keys are picked again. It lives as long as the main window, so
// it belongs to one run of the program.
class KeyCalcAmounts : public QObject {
 public:
  using QObject::QObject;
  std::int16_t upSemitones = 0;
  std::int16_t downSemitones = 0;
};

KeyCalcAmounts* Amounts() {
  frmMain* main = frmMain::instance();
  if (!main) return nullptr;
  const QString name = QStringLiteral("keyCalcAmounts");
  auto* amounts = main->findChild<KeyCalcAmounts*>(name, Qt::FindDirectChildrenOnly);
  if (!amounts) {
    amounts = new KeyCalcAmounts(main);
    amounts->setObjectName(name);
  }
  return amounts;
}

// A key box: a text field with the list of the twelve keys. The field may be
// typed in, but only a pick from the list sets the key; Qt would take typed
// text that matches an entry for a pick when the field loses focus or on
// Enter, so the box first puts the key in use back (the design text before
// any pick). The box thus never shows a key other than the one the
// calculation uses.
class KeyBox : public QComboBox {
 public:
  KeyBox(const QString& designText, QWidget* parent) : QComboBox(parent), designText_(designText) {
    setEditable(true);
    // Typed text never becomes a list entry, and no completion picks one.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    addItems({QStringLiteral("C"), QStringLiteral("C#"), QStringLiteral("D"), QStringLiteral("D#"),
              QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("F#"), QStringLiteral("G"),
              QStringLiteral("G#"), QStringLiteral("A"), QStringLiteral("A#"), QStringLiteral("B")});
    setCurrentIndex(-1);
    ShowKeyInUse();
  }

 protected:
  void focusOutEvent(QFocusEvent* event) override {
    ShowKeyInUse();
    QComboBox::focusOutEvent(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ShowKeyInUse();
    QComboBox::keyPressEvent(event);
  }

 private:
  void ShowKeyInUse() {
    const QString shown = currentIndex() >= 0 ? itemText(currentIndex()) : designText_;
    if (currentText() != shown) setEditText(shown);
  }
  QString designText_;
};

QComboBox* AddKeyBox(QWidget* parent, const QString& name, const QString& designText, const QString& tip, int left,
                     int top, int width, int height) {
  auto* box = new KeyBox(designText, parent);
  box->setObjectName(name);
  box->setToolTip(tip);
  box->setGeometry(design::Tw(left, parent), design::Tw(top, parent), design::Tw(width, parent),
                   std::max(design::Tw(height, parent), box->sizeHint().height()));
  // The text field is what the drop-down button leaves of the designed width;
  // every key and the design text must show whole in it.
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = true;
  option.frame = box->hasFrame();
  const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  QStringList texts{designText};
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  constexpr int kTextMargins = 4;  // a line edit keeps 2 pixels each side of its text
  box->setFont(design::FitFont(box->font(), texts, field.width() - kTextMargins));
  return box;
}

}  // namespace

frmKeyCalc::frmKeyCalc(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmKeyCalc"));
  calculators::SetUpCalculatorWindow(this, QStringLiteral("Transpose calculator"), 2790, 2865);

  Label1 = AddLabel(this, QStringLiteral("Label1"), QStringLiteral("Tonality :"), 683, 75, 1425, 240,
                    Qt::AlignHCenter | Qt::AlignTop);
  cboInitKey = AddKeyBox(this, QStringLiteral("cboInitKey"), QStringLiteral("Initial"),
                         QStringLiteral("Set initial song key"), 473, 390, 780, 315);
  cboDestKey = AddKeyBox(this, QStringLiteral("cboDestKey"), QStringLiteral("Final"),
                         QStringLiteral("Set desired song key"), 1613, 390, 780, 315);
  Label2 = AddLabel(this, QStringLiteral("Label2"), QStringLiteral("Action :"), 1013, 945, 765, 255,
                    Qt::AlignHCenter | Qt::AlignTop);
  lblAction = AddLabel(this, QStringLiteral("lblAction"), QString(), 368, 1395, 2055, 390,
                       Qt::AlignHCenter | Qt::AlignTop);
  lblAction->setFont(design::DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true));
  cmdTransposeUp = design::AddCaptionButton(this, QStringLiteral("cmdTransposeUp"),
                                                 QStringLiteral("Transpose up"), QString(), 98, 1920, 1260, 510);
  cmdTransposeDown = design::AddCaptionButton(this, QStringLiteral("cmdTransposeDown"),
                                                   QStringLiteral("Transpose down"), QString(), 1433, 1920, 1260, 510);
  design::MatchCaptions({cmdTransposeUp, cmdTransposeDown});

  // Only a pick from a list counts (the boxes see to typed text).
  connect(cboInitKey, &QComboBox::activated, this, &frmKeyCalc::cboInitKey_Click);
  connect(cboDestKey, &QComboBox::activated, this, &frmKeyCalc::cboDestKey_Click);
  connect(cmdTransposeUp, &PictureButton::Click, this, &frmKeyCalc::cmdTransposeUp_Click);
  connect(cmdTransposeDown, &PictureButton::Click, this, &frmKeyCalc::cmdTransposeDown_Click);
}

frmKeyCalc* frmKeyCalc::Instance() { return g_open && g_open->isVisible() ? g_open.data() : nullptr; }

void frmKeyCalc::ShowInstance(QObject* mainWindow) { design::ShowSingleInstance(g_open, mainWindow); }

// The design state is built by the constructor; a fresh window is all Load needs.
void frmKeyCalc::Load() {}

void frmKeyCalc::CalculateKey() {
  const int i = cboInitKey->currentIndex();
  const int f = cboDestKey->currentIndex();
  int up = 0;
  int down = 0;
  if (f > i) {
    up = f - i;
    down = 12 - (f - i);
  } else if (f < i) {
    up = 12 - (i - f);
    down = i - f;
  }
  if (KeyCalcAmounts* amounts = Amounts()) {
    amounts->upSemitones = static_cast<std::int16_t>(up);
    amounts->downSemitones = static_cast<std::int16_t>(down);
  }
  lblAction->setText(f == i ? QStringLiteral("No changes") : QStringLiteral("%1 up or %2 down").arg(up).arg(down));
}

void frmKeyCalc::cboInitKey_Click() {
  if (cboInitKey->currentIndex() >= 0 && cboDestKey->currentIndex() >= 0) CalculateKey();
}

void frmKeyCalc::cboDestKey_Click() {
  if (cboInitKey->currentIndex() >= 0 && cboDestKey->currentIndex() >= 0) CalculateKey();
}

void frmKeyCalc::cmdTransposeUp_Click() {
  frmMain* main = frmMain::instance();
  const KeyCalcAmounts* amounts = Amounts();
  if (main && amounts) {
    const int v = main->sldPitchSemi->value();
    if (v + amounts->upSemitones <= main->sldPitchSemi->max()) main->sldPitchSemi->setValue(v + amounts->upSemitones);
  }
  close();
}

void frmKeyCalc::cmdTransposeDown_Click() {
  frmMain* main = frmMain::instance();
  const KeyCalcAmounts* amounts = Amounts();
  if (main && amounts) {
    const int v = main->sldPitchSemi->value();
    if (v - amounts->downSemitones >= main->sldPitchSemi->min())
      main->sldPitchSemi->setValue(v - amounts->downSemitones);
  }
  close();
}
