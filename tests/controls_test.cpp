// Event rules of the slider stand-ins that the window's logic rests on.
#include <QDir>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/time_slider.h"
#include "controls/value_slider.h"
#include "platform/common_dialog.h"
#include "platform/folder_picker.h"
#include "support/dialog_meeter.h"
#include "support/window_fixture.h"

TEST(ValueSlider, RaisesDuringAChangingWriteOnly) {
  ValueSlider s(-12, 12, 0);
  int seenInside = 99;
  int raised = 0;
  QObject::connect(&s, &ValueSlider::ValueChanged, [&] {
    ++raised;
    seenInside = s.value();  // the new value is already in place during the event
  });
  s.setValue(0);
  EXPECT_EQ(raised, 0) << "a write of the value already held raises nothing";
  s.setValue(3);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(seenInside, 3);
  s.setValue(3);
  EXPECT_EQ(raised, 1);
  s.setValue(40);  // clamped to 12: a change
  EXPECT_EQ(s.value(), 12);
  s.setValue(13);  // clamped to 12 again: no change, no event
  EXPECT_EQ(raised, 2);
}

// Two sliders whose handlers write 0 into each other: the nesting must stop
// after three runs because an unchanged write raises nothing.
TEST(ValueSlider, CrossZeroingHandlersNestAndStop) {
  ValueSlider semi(-12, 12, 3), grad(-600, 600, 0);
  QStringList runs;
  QObject::connect(&semi, &ValueSlider::ValueChanged, [&] {
    grad.setValue(0);
    runs << QStringLiteral("semi %1").arg(semi.value());
  });
  QObject::connect(&grad, &ValueSlider::ValueChanged, [&] {
    semi.setValue(0);
    runs << QStringLiteral("grad %1").arg(grad.value());
  });
  grad.setValue(1);
  EXPECT_EQ(runs, (QStringList{QStringLiteral("grad 0"), QStringLiteral("semi 0"), QStringLiteral("grad 0")}));
  EXPECT_EQ(semi.value(), 0);
  EXPECT_EQ(grad.value(), 0);
}

TEST(ValueSlider, DisabledSliderStillTakesProgramWrites) {
  ValueSlider s(10, 190, 100);
  s.setEnabled(false);
  QSignalSpy spy(&s, &ValueSlider::ValueChanged);
  s.setValue(110);
  EXPECT_EQ(s.value(), 110);
  EXPECT_EQ(spy.count(), 1);
}

TEST(TimeSlider, DragEventsComeFromTheUserOnly) {
  TimeSlider s;
  s.resize(400, 20);
  s.show();
  EXPECT_EQ(s.max(), 1000);
  EXPECT_EQ(s.value(), 500);
  QSignalSpy started(&s, &TimeSlider::DragStarted);
  QSignalSpy ended(&s, &TimeSlider::DragEnded);
  s.setMax(60);
  s.setValue(10);
  s.setValue(30);
  EXPECT_EQ(started.count(), 0);
  EXPECT_EQ(ended.count(), 0);

  // A press on the rail takes hold of the thumb there; the release lets go.
  QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(s.width() / 4, s.height() / 2));
  EXPECT_EQ(started.count(), 1);
  QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(s.width() / 4, s.height() / 2));
  EXPECT_EQ(ended.count(), 1);
  EXPECT_NEAR(s.value(), 15, 2);
}

TEST(TimeSlider, TooltipShowsTheValueAsATime) {
  TimeSlider s;
  s.setMax(40000);
  s.setValue(3725);
  EXPECT_EQ(s.toolTip(), QStringLiteral("1:02:05"));
  s.setValue(36000);
  EXPECT_EQ(s.toolTip(), QStringLiteral("10:00:00"));
}

TEST(CommonDialog, FilterTextBecomesQtFilters) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Tunevane excerpt files (*.tvx) |*.tvx", "Tunevane excerpt files (*.tvx)"},
      {"All Supported Files |*.mpg;*.mpeg|DVD video files (*.vob)|*.vob|All Files (*.*)|*.*",
       "All Supported Files (*.mpg *.mpeg);;DVD video files (*.vob);;All Files (*)"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommonDialog::ToQtFilter(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

namespace {
struct OneAnswer : DialogPresenter {
  std::optional<QString> answer;
  QString seenName;
  std::optional<QString> Ask(DialogMode, const QString&, const QString& current, const QString&, const QString&,
                             QWidget*) override {
    seenName = current;
    return answer;
  }
};
}  // namespace

TEST(CommonDialog, KeepsItsNameBetweenShowsAndOnCancel) {
  OneAnswer presenter;
  CommonDialog d(presenter);
  d.ShowOpen();
  EXPECT_EQ(d.FileName, QString()) << "a cancel at the first show leaves the name empty";
  presenter.answer = QStringLiteral("/v/a.mp4");
  d.ShowOpen();
  EXPECT_EQ(d.FileName, QStringLiteral("/v/a.mp4"));
  presenter.answer.reset();
  d.ShowOpen();
  EXPECT_EQ(presenter.seenName, QStringLiteral("/v/a.mp4"));
  EXPECT_EQ(d.FileName, QStringLiteral("/v/a.mp4")) << "a cancel keeps the earlier name";
}

// --- the desktop's file and folder dialogs ----------------------------------

namespace {

// A window that carries its own file dialog, as the snapshot preview does.
struct WindowWithDialog : QWidget {
  explicit WindowWithDialog(DialogPresenter& presenter) : dialog(presenter) {}
  CommonDialog dialog;
};

}  // namespace

// With an owner the dialog blocks that window only and hands it the
// keyboard back; without one it blocks the whole program.
TEST(DesktopDialogs, ModalToTheirOwnerAlone) {
  QtDialogPresenter presenter;
  QWidget owner, other;
  ShowActive(&other);
  ShowActive(&owner);
  const QString chosen = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("chosen.txt"));
  {
    DialogMeeter meeter([&](QFileDialog* d) {
      EXPECT_EQ(d->windowModality(), Qt::WindowModal);
      EXPECT_EQ(d->parentWidget(), &owner);
      other.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&other)) << "another window of the program stays usable";
      d->selectFile(chosen);
      static_cast<QDialog*>(d)->accept();  // QFileDialog checks the name, as for a click on Save
    });
    EXPECT_EQ(presenter.Ask(DialogMode::Save, QStringLiteral("Text (*.txt)"), QString(), QStringLiteral("Save"),
                            QString(), &owner),
              chosen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &owner; }))
        << "the owner has the keyboard again";
  }
  {
    DialogMeeter meeter([&](QFileDialog* d) {
      EXPECT_EQ(d->windowModality(), Qt::WindowModal);
      EXPECT_EQ(d->parentWidget(), &owner);
    });
    QtFolderPicker folders;
    EXPECT_EQ(folders.ChooseFolder(QDir::tempPath(), QStringLiteral("Folder"), &owner), QString()) << "cancelled";
    EXPECT_EQ(meeter.met, 1);
  }
  ShowActive(&other);
  DialogMeeter meeter([&](QFileDialog* d) {
    EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(d->parentWidget(), &other) << "opened over the active window";
  });
  EXPECT_EQ(presenter.Ask(DialogMode::Open, QString(), QString(), QStringLiteral("Open"), QString(), nullptr),
            std::nullopt);
  EXPECT_EQ(meeter.met, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
}

// The windows around a window-modal dialog stay open to the user, so its own
// window may be closed and destroyed meanwhile: the dialog goes with it and
// answers nothing, and the dialog object of that window is left untouched.
TEST(DesktopDialogs, OwnerDestroyedWhileOpen) {
  QtDialogPresenter presenter;
  QtFolderPicker folders;
  for (const bool folder : {false, true}) {
    auto* owner = new WindowWithDialog(presenter);
    ShowActive(owner);
    owner->dialog.FileName = QStringLiteral("/before");
    DialogMeeter meeter([&](QFileDialog*) { delete owner; });
    if (folder)
      EXPECT_EQ(folders.ChooseFolder(QDir::tempPath(), QString(), owner), QString());
    else
      EXPECT_FALSE(owner->dialog.ShowSave(owner));
    EXPECT_EQ(meeter.met, 1);
  }
}
