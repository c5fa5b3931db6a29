// Excerpt files: save and restore a practice set-up.
#include "player/excerpt.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QStringDecoder>
#include <limits>

#include "controls/media/whole_file.h"
#include "platform/file_exists.h"
#include "player/frm_main.h"

// The reader and the writer share one file slot on the window: a command
// started from an event that a running load lets through must not open a
// second excerpt file under it.
struct ExcerptFileSlot {
  explicit ExcerptFileSlot(frmMain& window) : window_(&window) {
    if (!window.excerptFileOpen_) {
      window.excerptFileOpen_ = true;
      held_ = true;
    }
  }
  ~ExcerptFileSlot() {
    // The window may have been destroyed by an event the load let through.
    if (held_ && window_) window_->excerptFileOpen_ = false;
  }
  ExcerptFileSlot(const ExcerptFileSlot&) = delete;
  ExcerptFileSlot& operator=(const ExcerptFileSlot&) = delete;

  bool held() const { return held_; }

  // A window that was closed has released its media; writing more fields or
  // playing would bring a closed window's media back to life.
  static bool StillOpen(const QPointer<frmMain>& window) { return window && !window->unloaded_; }

 private:
  QPointer<frmMain> window_;
  bool held_ = false;
};

namespace modSaveLoadSettings {
namespace {

const QString kExcerptFilter = QStringLiteral("Tunevane excerpt files (*.tvx) |*.tvx");

// Longer than any path or number the writer makes; stops a device or a
// runaway file from being read into memory as one line.
constexpr qint64 kMaxLineLength = 1 << 16;

void ShowError(frmMain& window, const QString& text) {
  window.platform().messages.Show(text, MsgIcon::Warning, QStringLiteral("Error"));
}

// Lines end in CR LF as the writer makes them, or in LF alone; the last line
// may lack its end.
class LineReader {
 public:
  explicit LineReader(QIODevice& in) : in_(in) {}

  std::optional<QByteArray> next() {
    if (in_.atEnd()) {
      error_ = QString::fromLatin1(kPastEndText);
      return std::nullopt;
    }
    // Room for the line end and more, whether or not readLine keeps a byte
    // back for a terminator: a line that did not fit is refused whole rather
    // than read as two.
    QByteArray line = in_.readLine(kMaxLineLength + 3);
    if (line.isEmpty()) {
      error_ = in_.errorString().isEmpty() ? QString::fromLatin1(kPastEndText) : in_.errorString();
      return std::nullopt;
    }
    const bool ended = line.endsWith('\n');
    if (ended) line.chop(1);
    if (line.endsWith('\r')) line.chop(1);
    if ((!ended && !in_.atEnd()) || line.size() > kMaxLineLength) {
      error_ = QString::fromLatin1(kLineTooLongText);
      return std::nullopt;
    }
    return line;
  }

  const QString& error() const { return error_; }

 private:
  QIODevice& in_;
  QString error_;
};

bool IsDeviceOrPipe(const QString& path) {
  struct stat entry {};
  if (::stat(QFile::encodeName(path).constData(), &entry) != 0) return false;
  return !S_ISREG(entry.st_mode) && !S_ISDIR(entry.st_mode);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal whole number with an optional sign, saturated far enough beyond
// 32 bits that any overflow is still seen as one.
std::optional<std::int64_t> ParseWhole(QByteArrayView text) {
  qsizetype i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), std::int64_t{1} << 40);
  }
  return negative ? -magnitude : magnitude;
}

// A number of any size, with or without a fraction: only whether it is 0 counts.
std::optional<bool> ParseNonZero(QByteArrayView text) {
  qsizetype i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool digits = false, nonZero = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      digits = true;
      nonZero = nonZero || c != '0';
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return nonZero;
}

void StoreLine(ExcerptFields& f, int lineNumber, std::int32_t v) {
  switch (lineNumber) {
    case 2: f.looping = v != 0; break;
    case 3: f.positionMax = v; break;
    case 4: f.position = v; break;
    case 5: f.beginMax = v; break;
    case 6: f.begin = v; break;
    case 7: f.endMax = v; break;
    case 8: f.end = v; break;
    case 9: f.tempo = v; break;
    case 10: f.pitchSemi = v; break;
    case 11: f.pitchGrad = v; break;
    case 12: f.speed = v; break;
    default: break;
  }
}

// Every setting slider is written through its value, so each change reaches
// the player by the slider's own handler, the pitch interplay included.
void ApplyLine(frmMain& w, int lineNumber, std::int32_t v) {
  switch (lineNumber) {
    case 2: w.looping = v != 0; break;
    case 3: w.sldPosition->setMax(v); break;
    case 4: w.sldPosition->setValue(v); break;
    case 5: w.sldBegin->setMax(v); break;
    case 6: w.sldBegin->setValue(v); break;
    case 7: w.sldEnd->setMax(v); break;
    case 8: w.sldEnd->setValue(v); break;
    case 9: w.sldTempo->setValue(v); break;
    case 10: w.sldPitchSemi->setValue(v); break;
    case 11: w.sldPitchGrad->setValue(v); break;
    case 12: w.sldSpeed->setValue(v); break;
    default: break;
  }
}

}  // namespace

ExcerptFields CurrentFields(const frmMain& w, const QString& videoPath) {
  ExcerptFields f;
  f.videoPath = videoPath;
  f.looping = w.looping;
  f.positionMax = w.sldPosition->max();
  f.position = w.sldPosition->value();
  f.beginMax = w.sldBegin->max();
  f.begin = w.sldBegin->value();
  f.endMax = w.sldEnd->max();
  f.end = w.sldEnd->value();
  f.tempo = w.sldTempo->value();
  f.pitchSemi = w.sldPitchSemi->value();
  f.pitchGrad = w.sldPitchGrad->value();
  f.speed = w.sldSpeed->value();
  return f;
}

QString DecodeVideoPath(QByteArrayView line) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(line);
  if (utf8.hasError()) return QString::fromLatin1(line);
  return text;
}

LineValue ConvertLine(int lineNumber, QByteArrayView text) {
  const QByteArrayView trimmed = text.trimmed();
  const LineValue mismatch{std::nullopt, QString::fromLatin1(kTypeMismatchText)};
  if (lineNumber == 2) {
    if (trimmed.compare("True", Qt::CaseInsensitive) == 0) return {1, {}};
    if (trimmed.compare("False", Qt::CaseInsensitive) == 0) return {0, {}};
    const std::optional<bool> nonZero = ParseNonZero(trimmed);
    if (!nonZero) return mismatch;
    return {*nonZero ? 1 : 0, {}};
  }
  if (lineNumber < 2 || lineNumber > 12) return mismatch;
  const std::optional<std::int64_t> v = ParseWhole(trimmed);
  if (!v) return mismatch;
  const bool wide = lineNumber <= 8;
  const std::int64_t low = wide ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int16_t>::min();
  const std::int64_t high = wide ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int16_t>::max();
  if (*v < low || *v > high) return {std::nullopt, QString::fromLatin1(kOverflowText)};
  return {static_cast<std::int32_t>(*v), {}};
}

QByteArray FormatExcerpt(const ExcerptFields& f) {
  QByteArray out;
  const auto line = [&out](QByteArrayView text) {
    out += text;
    out += "\r\n";
  };
  line(f.videoPath.toUtf8());
  line(f.looping ? "True" : "False");
  for (std::int32_t v : {f.positionMax, f.position, f.beginMax, f.begin, f.endMax, f.end, f.tempo, f.pitchSemi,
                         f.pitchGrad, f.speed})
    line(QByteArray::number(v));
  return out;
}

ParsedExcerpt ParseExcerpt(const QByteArray& bytes) {
  ParsedExcerpt parsed;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  LineReader reader(buffer);
  std::optional<QByteArray> line = reader.next();
  if (!line) {
    parsed.error = reader.error();
    return parsed;
  }
  parsed.fields.videoPath = DecodeVideoPath(*line);
  parsed.linesRead = 1;
  for (int n = 2; n <= 12; ++n) {
    line = reader.next();
    if (!line) {
      parsed.error = reader.error();
      return parsed;
    }
    const LineValue converted = ConvertLine(n, *line);
    if (!converted.value) {
      parsed.error = converted.error;
      return parsed;
    }
    StoreLine(parsed.fields, n, *converted.value);
    parsed.linesRead = n;
  }
  return parsed;
}

void SaveExcerpt(const QString& filePath, const QString& videoPath) {
  if (videoPath.isEmpty() || filePath.isEmpty()) return;
  frmMain* const window = frmMain::instance();
  if (!window) return;
  const ExcerptFileSlot slot(*window);
  if (!slot.held()) {
    ShowError(*window, QString::fromLatin1(kFileAlreadyOpenText));
    return;
  }
  // A line break would shift every later line and make the file unreadable.
  if (videoPath.contains(QLatin1Char('\n'))) {
    ShowError(*window, QString::fromLatin1(kLineBreakInPathText));
    return;
  }
  // A failed save keeps the old file; the box tells the system's reason.
  const QByteArray bytes = FormatExcerpt(CurrentFields(*window, videoPath));
  int error = 0;
  if (!media::WriteWholeFile(QFile::encodeName(filePath).toStdString(), bytes.constData(),
                             static_cast<std::size_t>(bytes.size()), nullptr, &error))
    ShowError(*window, qt_error_string(error));
}

void LoadExcerpt(const QString& filePath) {
  frmMain* const current = frmMain::instance();
  if (!current) return;
  const QPointer<frmMain> window(current);
  const ExcerptFileSlot slot(*current);
  if (!slot.held()) {
    ShowError(*current, QString::fromLatin1(kFileAlreadyOpenText));
    return;
  }
  // Opening a pipe would wait for a writer, for ever; a device never ends.
  if (IsDeviceOrPipe(filePath)) {
    ShowError(*current, QString::fromLatin1(kNotRegularFileText));
    return;
  }
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowError(*current, file.errorString());
    return;
  }
  LineReader reader(file);
  std::optional<QByteArray> line = reader.next();
  if (!line) {
    ShowError(*current, reader.error());
    return;
  }
  const QString videoPath = DecodeVideoPath(*line);
  if (!modFileExists::FileExists(videoPath)) {
    current->platform().messages.Show(QString::fromLatin1(kMissingVideoText), MsgIcon::Warning, current->AppTitle());
    return;
  }
  // Position reports and the user's commands run between fields, as they
  // would while a long file is read; a window closed meanwhile gets no more.
  QCoreApplication::processEvents();
  if (!ExcerptFileSlot::StillOpen(window)) return;
  window->MoviePlayer->setMediaFile(videoPath);
  for (int n = 2; n <= 12; ++n) {
    line = reader.next();
    if (!line) {
      ShowError(*window, reader.error());
      return;
    }
    QCoreApplication::processEvents();
    if (!ExcerptFileSlot::StillOpen(window)) return;
    const LineValue converted = ConvertLine(n, *line);
    if (!converted.value) {
      ShowError(*window, converted.error);
      return;
    }
    ApplyLine(*window, n, *converted.value);
  }
}

}  // namespace modSaveLoadSettings

void frmMain::SaveExcerptCommand() {
  dlgSave.Filter = modSaveLoadSettings::kExcerptFilter;
  if (!dlgSave.ShowSave()) return;
  modSaveLoadSettings::SaveExcerpt(dlgSave.FileName, MoviePlayer->MediaFile());
}

void frmMain::LoadExcerptCommand() {
  dlgVideo.Filter = modSaveLoadSettings::kExcerptFilter;
  // A cancel leaves the open command's earlier name in the shared dialog.
  if (!dlgVideo.ShowOpen()) return;
  const QString filePath = dlgVideo.FileName;
  ClearMarksCommand();
  const QPointer<frmMain> self(this);
  modSaveLoadSettings::LoadExcerpt(filePath);
  // The position slider may have moved since its line was applied: the seek
  // follows the slider, not the file.
  if (!ExcerptFileSlot::StillOpen(self)) return;
  MoviePlayer->SetPosition(static_cast<double>(sldPosition->value()));
  MoviePlayer->Play();
}
