// A file-size limit (ulimit -f) met while writing, in both programs: the
// snapshot fails silently and Save excerpt shows the "Error" box, as on a full
// disk, and neither leaves a file behind. Without the programs' own start-up
// set-up, the first write past the limit ends the whole program (SIGXFSZ):
// this test's process too.
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include "media/support/media_clips.h"
#include "media/support/player_driver.h"
#include "platform/process_setup.h"
#include "snapshots/frm_snapshot.h"
#include "snapshots/mod_general.h"
#include "support/window_fixture.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file in a folder, the hidden ones (a writer's temporary files) too.
QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class FileSizeLimit : public ::testing::TestWithParam<Edition> {};

TEST_P(FileSizeLimit, SnapshotAndExcerptFailLikeOnAFullDiskAndTheProgramGoesOn) {
  process_setup::SetUp();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString clip = QString::fromStdString(media_test::MovieClip("limit.mp4", 2));
  RealEngineWindow s(clip, GetParam());
  ASSERT_TRUE(s.player->IsOpen());
  ASSERT_TRUE(media_test::WaitForPicture(*s.player, 10000));
  const QString excerpt = folder.filePath(S("old.tvx"));
  {
    QFile old(excerpt);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old excerpt\r\n") > 0);
  }
  modGeneral::snapshotFolder = folder.path() + QLatin1Char('/');
  modGeneral::snapshotFormat = 2;
  const QString preview = modGeneral::PreviewBitmapPath();
  QFile::remove(preview);
  const QStringList beside = FilesIn(QFileInfo(preview).absolutePath());

  rlimit original{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
  rlimit small = original;
  small.rlim_cur = 20;  // bytes: less than any picture or excerpt file
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  s.window->SnapshotCommand();
  s.fake.dialogs.answers.push_back(excerpt);
  s.window->SaveExcerptCommand();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &original), 0);

  EXPECT_EQ(FilesIn(folder.path()), QStringList{S("old.tvx")}) << "no snapshot and no partial file";
  EXPECT_EQ(ReadAll(excerpt), QByteArray("old excerpt\r\n"));
  EXPECT_EQ(FilesIn(QFileInfo(preview).absolutePath()), beside) << "no preview bitmap, whole or partial";
  EXPECT_TRUE(!frmSnapshot::instance() || !frmSnapshot::instance()->isVisible()) << "no preview window";
  ASSERT_EQ(s.fake.messages.shown.size(), 1);
  EXPECT_EQ(s.fake.messages.shown[0].title, S("Error"));
  EXPECT_EQ(s.fake.messages.shown[0].text, S("File too large"));

  // Within the limit again, both work.
  s.fake.messages.shown.clear();
  s.fake.dialogs.answers.push_back(excerpt);
  s.window->SaveExcerptCommand();
  EXPECT_TRUE(s.fake.messages.shown.isEmpty());
  EXPECT_TRUE(ReadAll(excerpt).startsWith(QFile::encodeName(clip)));
  s.window->SnapshotCommand();
  EXPECT_TRUE(QFileInfo::exists(modGeneral::snapshotPath));
  if (frmSnapshot* shown = frmSnapshot::instance()) shown->close();
  QFile::remove(preview);
}

INSTANTIATE_TEST_SUITE_P(Both, FileSizeLimit, ::testing::Values(Edition::Tunevane, Edition::Classic));

// The signals a running process ignores, from /proc.
unsigned long long IgnoredSignals(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigIgn:", 0) == 0) return std::stoull(line.substr(7), nullptr, 16);
  return 0;
}

// The real programs take that set-up as they start.
TEST(FileSizeLimit, BothProgramsIgnoreTheSignalFromTheStart) {
  QTemporaryDir home;
  for (const char* program : {TUNEVANE_PROGRAM, TUNEVANE_CLASSIC_PROGRAM}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(S("XDG_CONFIG_HOME"), home.path());
    process.setProcessEnvironment(environment);
    // Ignored signals are inherited: the program must not get this process's.
    process.setChildProcessModifier([] { std::signal(SIGXFSZ, SIG_DFL); });
    process.start(QString::fromUtf8(program), {});
    ASSERT_TRUE(process.waitForStarted(10000)) << program;
    const unsigned long long bit = 1ULL << (SIGXFSZ - 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return (IgnoredSignals(process.processId()) & bit) != 0; }, 20000))
        << program << " does not ignore SIGXFSZ";
    process.kill();
    process.waitForFinished(10000);
  }
}

}  // namespace
