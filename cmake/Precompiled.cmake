# Precompiled headers (TUNEVANE_PCH). Most of a source's compile time goes to
# parsing the headers of Qt, the standard library and GoogleTest; precompiled,
# they are parsed once per build folder instead of once per source. Only
# headers from outside the project go in, so a change to one of ours rebuilds
# no more than it did before, and a changed system header rebuilds the
# precompiled one.
#
# A target may reuse another's only when both compile with the same flags and
# the same definitions of every macro the headers look at: GCC checks, and
# -Winvalid-pch (which CMake adds) turns a mismatch into a warning, an error
# under TUNEVANE_WERROR.
#
# They are off unless asked for, and the checking build (TUNEVANE_WERROR) is
# meant to stay without them: every source is then compiled with exactly the
# includes it names, so a missing one shows; and GCC before 13 does not keep
# the standard library's own "#pragma GCC diagnostic" in a precompiled header,
# so its inlined string copies raise -Warray-bounds and -Wstringop-* warnings
# against our code that it otherwise silences. Those three are switched off
# where the headers are precompiled; the build without them still checks them.
if(NOT TUNEVANE_PCH)
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

# The engine: no Qt.
set(TUNEVANE_PCH_STD
  <algorithm> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <functional>
  <memory> <mutex> <string> <thread> <vector>)

# The player control, the windows and the programs.
set(TUNEVANE_PCH_QT ${TUNEVANE_PCH_STD}
  <QAction> <QApplication> <QComboBox> <QDir> <QFile> <QFileDialog> <QFileInfo>
  <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QMenuBar> <QPainter> <QPixmap>
  <QPointer> <QPushButton> <QScreen> <QString> <QStringList> <QTimer> <QWidget>)

# The tests and their support.
set(TUNEVANE_PCH_TEST ${TUNEVANE_PCH_QT}
  <filesystem> <QSignalSpy> <QTemporaryDir> <QTest> <gtest/gtest.h>)
