// Every caption and label of every window shows whole with the faces this
// machine has in place of the designed ones, and on one line where its design
// has one line: measured with the font each control really draws with,
// against the room it really has.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "calculators/frm_key_calc.h"
#include "calculators/frm_movie_duration_calculator.h"
#include "controls/picture_button.h"
#include "player/frm_about.h"
#include "snapshots/frm_options.h"
#include "snapshots/frm_snapshot.h"
#include "snapshots/mod_general.h"
#include "support/window_fixture.h"

namespace {

// The text as drawn: a single '&' marks a mnemonic and takes no room.
QString Drawn(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

QString Why(QSize needed, QSize room) {
  return QStringLiteral("needs %1x%2 in %3x%4").arg(needed.width()).arg(needed.height()).arg(room.width()).arg(room.height());
}

// One line of text placed in `box` as Qt places it (vertically by the
// alignment): what of its ink would lie outside `clip`. Empty when nothing.
QString LineMisfit(const QFontMetrics& fm, const QString& text, const QRect& box, Qt::Alignment align,
                   const QRect& clip) {
  const int width = fm.horizontalAdvance(text);
  if (width > box.width()) return Why(QSize(width, fm.height()), box.size());
  int top = box.top();
  if (align & Qt::AlignBottom) top = box.bottom() + 1 - fm.height();
  else if (align & Qt::AlignVCenter) top = box.top() + (box.height() - fm.height()) / 2;
  // The ink, not the line box: a face with a tall line box still shows whole
  // when its glyphs lie inside.
  const QRect ink = fm.tightBoundingRect(text).translated(0, top + fm.ascent());
  if (ink.top() < clip.top() || ink.bottom() > clip.bottom()) return Why(QSize(width, ink.height()), clip.size());
  return QString();
}

QString LabelMisfit(const QLabel* label) {
  const QString text = label->text();
  if (text.isEmpty() || Qt::mightBeRichText(text)) return QString();
  const QFontMetrics fm(label->font());
  const int m = label->margin();
  const QRect room = label->contentsRect().marginsRemoved(QMargins(m, m, m, m));
  if (!label->wordWrap()) return LineMisfit(fm, text, room, label->alignment(), label->rect());
  // Wrapped at word boundaries only: a word wider than the label sticks out,
  // and more lines than the design has run out of its height.
  const QRect needed = fm.boundingRect(room, Qt::TextWordWrap | label->alignment(), text);
  const QRect ink = fm.tightBoundingRect(text);
  const int inkBottom = needed.bottom() - fm.descent() + ink.bottom();
  if (needed.width() > room.width() || inkBottom > label->rect().bottom()) return Why(needed.size(), room.size());
  return QString();
}

QString ButtonMisfit(const QAbstractButton* button) {
  const QString text = Drawn(button->text());
  if (text.isEmpty()) return QString();
  const QFontMetrics fm(button->font());
  if (const auto* picture = qobject_cast<const PictureButton*>(button)) {
    // The caption is drawn into the picture, centred, on one line.
    const QRect room(QPoint(0, 0), picture->picture().deviceIndependentSize().toSize());
    if (room.isEmpty()) return QStringLiteral("a caption without a picture");
    return LineMisfit(fm, text, room, Qt::AlignVCenter, room);
  }
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
  else if (qobject_cast<const QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
  const QRect room = button->style()->subElementRect(contents, &option, button);
  return LineMisfit(fm, text, room, Qt::AlignVCenter, button->rect());
}

QString ComboMisfit(const QComboBox* box) {
  // Every entry, and the text shown before a pick, must fit the text field.
  const QLineEdit* edit = box->lineEdit();
  if (!edit) return QString();
  QStringList texts{box->currentText()};
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  const QFontMetrics fm(edit->font());
  // QLineEdit keeps a small margin each side of its text.
  const QRect room = edit->contentsRect().adjusted(2, 0, -2, 0);
  for (const QString& t : texts) {
    const QString why = LineMisfit(fm, t, room, Qt::AlignVCenter, edit->rect());
    if (!why.isEmpty()) return t + QStringLiteral(": ") + why;
  }
  return QString();
}

QStringList Misfits(const QWidget* window) {
  QStringList out;
  QList<const QWidget*> widgets{window};
  for (const QWidget* w : window->findChildren<QWidget*>()) widgets << w;
  for (const QWidget* w : widgets) {
    QString text, why;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      text = label->text();
      why = LabelMisfit(label);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      text = button->text();
      why = ButtonMisfit(button);
    } else if (const auto* box = qobject_cast<const QComboBox*>(w)) {
      why = ComboMisfit(box);
    }
    if (!why.isEmpty()) out << QStringLiteral("%1 \"%2\": %3").arg(w->objectName(), text, why);
  }
  return out;
}

// Texts the windows show while in use, beyond their design texts.
void ShowLongestRunTimeTexts(QWidget* window) {
  const auto set = [window](const char* name, const char* text) {
    if (auto* l = window->findChild<QLabel*>(QLatin1String(name))) l->setText(QLatin1String(text));
  };
  if (qobject_cast<frmKeyCalc*>(window)) set("lblAction", "11 up or 11 down");
  if (qobject_cast<frmMovieDurationCalculator*>(window)) {
    set("lblDuration", "9:59:59");
    set("lblQTimerHour", "9");
    set("lblQTimerMinute", "59");
    set("lblQTimerSecond", "59");
  }
}

struct WindowCase {
  const char* name;
  Edition edition;
  // Opens the window in a loaded main window and gives it.
  std::function<QWidget*(WindowHarness&)> open;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class EveryWindow : public ::testing::TestWithParam<WindowCase> {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) w->close();
  }
};

TEST_P(EveryWindow, ShowsEveryCaptionWhole) {
  WindowHarness h(GetParam().edition);
  h.window->Load(QString());
  h.window->show();
  QWidget* window = GetParam().open(h);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Misfits(window).join(QLatin1Char('\n')).toStdString(), "") << "design texts";
  ShowLongestRunTimeTexts(window);
  EXPECT_EQ(Misfits(window).join(QLatin1Char('\n')).toStdString(), "") << "texts shown in use";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, EveryWindow,
    ::testing::Values(
        WindowCase{"main", Edition::Tunevane, [](WindowHarness& h) -> QWidget* { return h.window.get(); }},
        WindowCase{"main_classic", Edition::Classic, [](WindowHarness& h) -> QWidget* { return h.window.get(); }},
        WindowCase{"about", Edition::Tunevane,
                   [](WindowHarness& h) -> QWidget* {
                     auto* box = new frmAbout(h.fake.platform, h.window->AppTitle());
                     box->setAttribute(Qt::WA_DeleteOnClose);
                     box->show();
                     return box;
                   }},
        WindowCase{"transpose_calculator", Edition::Tunevane,
                   [](WindowHarness& h) -> QWidget* {
                     h.window->KeyCalcCommand();
                     return frmKeyCalc::Instance();
                   }},
        WindowCase{"duration_calculator", Edition::Tunevane,
                   [](WindowHarness& h) -> QWidget* {
                     h.window->MovieSpeedCalcCommand();
                     return frmMovieDurationCalculator::Instance();
                   }},
        WindowCase{"snapshot_options", Edition::Tunevane,
                   [](WindowHarness& h) -> QWidget* {
                     h.window->SnapshotFolderCommand();
                     return frmOptions::instance();
                   }},
        WindowCase{"snapshot_preview", Edition::Tunevane,
                   [](WindowHarness& h) -> QWidget* { return frmSnapshot::ShowPreview(h.fake.platform); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
