// Marks: adding from the time label, the mark keys with their wrap rules,
// delete and clear.
#include <QTest>
#include <gtest/gtest.h>

#include "support/window_fixture.h"

namespace {

// Setting a duration gives the harness media; with the plain WindowHarness, AddMarkCommand adds
// nothing, as NothingWithoutMedia checks.
struct MarkedWindow : WindowHarness {
  MarkedWindow() {
    player->duration = 3 * 3600;
  }
  // The mark is taken from lblPreviewTime's text, so the label must be set before AddMarkCommand
  // runs.
  void addAt(const char* label) {
    window->lblPreviewTime->setText(QLatin1String(label));
    window->AddMarkCommand();
  }
  // Collects the list's texts in row order, so a test can compare the whole list at once.
  QStringList marks() const {
    QStringList out;
    for (int i = 0; i < window->lstMark->count(); ++i) out << window->lstMark->item(i)->text();
    return out;
  }
};

// MarkText drops the last field of the label; MarkToSeconds reads h:mm:ss as hours*3600 +
// minutes*60 + seconds, e.g. "2:30:00" gives 7200 + 1800 = 9000, and hours may run past two digits
// ("123:04:05" gives 442800 + 245).
TEST(Marks, TextAndSecondsBothWays) {
  struct Case {
    const char* label;
    const char* mark;
    double seconds;
  } cases[] = {
      {"0:01:05:42", "0:01:05", 65},      {"2:30:00:99", "2:30:00", 9000},
      {"9:59:59:99", "9:59:59", 35999},   {"10:00:00:00", "10:00:00", 36000},
      {"123:04:05:06", "123:04:05", 123 * 3600 + 245},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frmMain::MarkText(QLatin1String(c.label)), QLatin1String(c.mark));
    EXPECT_EQ(frmMain::MarkToSeconds(QLatin1String(c.mark)), c.seconds) << c.mark;
  }
}

TEST(Marks, AddShowsTheListAndAppends) {
  MarkedWindow h;
  h.window->show();
  // The same label added twice gives two equal marks: adding does not drop duplicates.
  h.addAt("0:01:05:42");
  h.addAt("0:01:05:42");
  EXPECT_EQ(h.marks(), (QStringList{QStringLiteral("0:01:05"), QStringLiteral("0:01:05")}));
  EXPECT_TRUE(h.window->lstMark->isVisible());
  EXPECT_TRUE(h.window->button(QStringLiteral("cmdClearMark"))->isVisible());
  // Clicking a row seeks to that mark's seconds: row 0 holds "0:01:05", so the player gets
  // SetPosition 65.
  h.window->lstMark->setCurrentRow(0);
  h.window->lstMark_Click();
  EXPECT_EQ(h.player->take(), QStringList{QStringLiteral("SetPosition 65")});
}

TEST(Marks, NothingWithoutMedia) {
  WindowHarness h;
  h.window->show();
  // Without media nothing is added, the list stays hidden, and the mark keys below find no mark to
  // seek to.
  h.window->AddMarkCommand();
  EXPECT_EQ(h.window->lstMark->count(), 0);
  EXPECT_FALSE(h.window->lstMark->isVisible());
  h.window->htkNextMark_HotkeyPressed();
  h.window->htkPreviousMark_HotkeyPressed();
  h.window->htkGoToSameMark_HotkeyPressed();
  EXPECT_TRUE(h.player->take().isEmpty()) << "mark keys on an empty list do nothing";
}

TEST(Marks, KeysWalkAndWrap) {
  MarkedWindow h;
  h.addAt("0:00:10:00");  // A
  h.addAt("0:00:20:00");  // B
  h.addAt("0:00:30:00");  // C
  auto* w = h.window.get();
  using Key = void (frmMain::*)();
  // Each step names a key, the seek it must cause and markIndex afterwards. From index 0, Next
  // goes 0 to 1 to 2 and wraps to 0, Previous wraps back to 2, and GoToSame stays on 2.
  struct Step {
    Key key;
    int seconds;
    int index;
  } walk[] = {
      {&frmMain::htkNextMark_HotkeyPressed, 20, 1},     {&frmMain::htkNextMark_HotkeyPressed, 30, 2},
      {&frmMain::htkNextMark_HotkeyPressed, 10, 0},     {&frmMain::htkPreviousMark_HotkeyPressed, 30, 2},
      {&frmMain::htkGoToSameMark_HotkeyPressed, 30, 2},
  };
  // take() empties the player's recorded commands, so each step compares only the seek its own key
  // made.
  for (const Step& s : walk) {
    (w->*s.key)();
    EXPECT_EQ(h.player->take(), QStringList{QStringLiteral("SetPosition %1").arg(s.seconds)});
    EXPECT_EQ(w->markIndex, s.index);
  }
  // A click seeks to B but leaves markIndex: F7 still goes to C.
  w->lstMark->setCurrentRow(1);
  w->lstMark_Click();
  w->htkGoToSameMark_HotkeyPressed();
  EXPECT_EQ(h.player->take(), (QStringList{QStringLiteral("SetPosition 20"), QStringLiteral("SetPosition 30")}));
}

TEST(Marks, IndexPastTheEndAfterDeletes) {
  MarkedWindow h;
  auto* w = h.window.get();
  h.addAt("0:00:10:00");
  h.addAt("0:00:20:00");
  h.addAt("0:00:30:00");
  w->htkPreviousMark_HotkeyPressed();  // index 2
  h.player->take();
  w->lstMark->setCurrentRow(2);
  // Deleting rows 2 and 1 does not move markIndex, which stays at 2 with one mark left.
  w->cmdDeleteMark_Click();
  w->lstMark->setCurrentRow(1);
  w->cmdDeleteMark_Click();
  ASSERT_EQ(h.marks(), QStringList{QStringLiteral("0:00:10")});
  w->htkGoToSameMark_HotkeyPressed();  // no mark at index 2: nothing
  w->htkPreviousMark_HotkeyPressed();  // index 1: still none
  EXPECT_TRUE(h.player->take().isEmpty());
  // Next wraps to 0 from any index at or past the end, not only from the last mark.
  w->htkNextMark_HotkeyPressed();  // any index past the end wraps to the first
  EXPECT_EQ(h.player->take(), QStringList{QStringLiteral("SetPosition 10")});
  EXPECT_EQ(w->markIndex, 0);
}

TEST(Marks, DeleteNeedsASelectionAndKeepsTheListShown) {
  MarkedWindow h;
  auto* w = h.window.get();
  w->show();
  h.addAt("0:00:10:00");
  // With nothing selected, Delete only shows an information message; the mark stays.
  w->lstMark->clearSelection();
  w->cmdDeleteMark_Click();
  ASSERT_EQ(h.fake.messages.shown.size(), 1);
  EXPECT_EQ(h.fake.messages.shown[0].text, QStringLiteral("No item selected."));
  EXPECT_EQ(h.fake.messages.shown[0].icon, MsgIcon::Information);
  EXPECT_EQ(h.fake.messages.shown[0].title, QStringLiteral("Tunevane"));
  EXPECT_EQ(w->lstMark->count(), 1);

  w->lstMark->setCurrentRow(0);
  w->cmdDeleteMark_Click();
  EXPECT_EQ(w->lstMark->count(), 0);
  EXPECT_TRUE(w->lstMark->isVisible()) << "deleting the only mark leaves the list shown";
  EXPECT_TRUE(w->button(QStringLiteral("cmdDeleteMark"))->isVisible());
}

// With the mouse, as the user does it: a click picks a mark, Delete removes
// it, and nothing is picked afterwards, whichever mark was deleted.
TEST(Marks, DeleteLeavesNothingSelected) {
  // Each of the three rows is picked in turn, each time in a fresh window.
  for (const int picked : {0, 1, 2}) {
    MarkedWindow h;
    auto* w = h.window.get();
    w->show();
    // Mouse events reach the widgets only once the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    h.addAt("0:00:10:00");
    h.addAt("0:00:20:00");
    h.addAt("0:00:30:00");
    // Clicks go through the window handle at the widget's point mapped to window coordinates, so
    // Qt's own event handling sets the selection, not setCurrentRow.
    auto click = [w](QWidget* widget, QPoint at) {
      QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, widget->mapTo(w, at));
    };
    QWidget* list = w->lstMark->viewport();
    click(list, w->lstMark->visualItemRect(w->lstMark->item(picked)).center());
    ASSERT_EQ(w->lstMark->selectedItems().size(), 1);
    QWidget* deleteButton = w->button(QStringLiteral("cmdDeleteMark"));
    click(deleteButton, deleteButton->rect().center());
    ASSERT_EQ(w->lstMark->count(), 2) << picked;
    EXPECT_TRUE(h.fake.messages.shown.isEmpty());
    EXPECT_TRUE(w->lstMark->selectedItems().isEmpty()) << picked;
    // A second Delete has no mark to remove.
    click(deleteButton, deleteButton->rect().center());
    EXPECT_EQ(w->lstMark->count(), 2) << picked;
    ASSERT_EQ(h.fake.messages.shown.size(), 1) << picked;
    EXPECT_EQ(h.fake.messages.shown[0].text, QStringLiteral("No item selected."));
  }
}

TEST(Marks, ClearHidesAndKeepsTheIndex) {
  MarkedWindow h;
  auto* w = h.window.get();
  w->show();
  h.addAt("0:00:10:00");
  h.addAt("0:00:20:00");
  // One Next from index 0 leaves markIndex at 1; Clear empties and hides the list and its label
  // but keeps that index, and the next add shows the list again.
  w->htkNextMark_HotkeyPressed();
  w->ClearMarksCommand();
  EXPECT_EQ(w->lstMark->count(), 0);
  EXPECT_FALSE(w->lstMark->isVisible());
  EXPECT_FALSE(w->lblMark->isVisible());
  h.addAt("0:00:30:00");
  EXPECT_TRUE(w->lstMark->isVisible());
  EXPECT_EQ(w->markIndex, 1);
}

}  // namespace
