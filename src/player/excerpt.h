#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

class frmMain;

// Excerpt files: twelve CR LF-ended lines holding one practice set-up of a
// video (its path, loop play, the three time sliders' limits and values, the
// four setting sliders). Both editions read and write the same format.
namespace modSaveLoadSettings {

// Writes the current set-up of the main window under filePath. Does nothing
// when either path is empty; reports its own failures. The target is replaced
// only once every line has been written.
void SaveExcerpt(const QString& filePath, const QString& videoPath);

// Reads filePath and applies it to the main window field by field, letting
// pending events run between fields. Reports its own failures; the fields
// applied before a failure stay applied.
void LoadExcerpt(const QString& filePath);

// The twelve values of a file, as the main window holds them.
struct ExcerptFields {
  QString videoPath;
  bool looping = false;
  std::int32_t positionMax = 0;
  std::int32_t position = 0;
  std::int32_t beginMax = 0;
  std::int32_t begin = 0;
  std::int32_t endMax = 0;
  std::int32_t end = 0;
  std::int32_t tempo = 0;
  std::int32_t pitchSemi = 0;
  std::int32_t pitchGrad = 0;
  std::int32_t speed = 100;
  bool operator==(const ExcerptFields&) const = default;
};

// What the main window holds now, as a file would hold it, with videoPath
// as its first line.
ExcerptFields CurrentFields(const frmMain& window, const QString& videoPath);

// The file's bytes for these values. The path goes out as UTF-8 so no
// character of it is lost.
QByteArray FormatExcerpt(const ExcerptFields& fields);

// Converts the text of line 2..12 to its value (line 2 gives 0 or 1); the
// error is the text the "Error" box shows.
struct LineValue {
  std::optional<std::int32_t> value;
  QString error;
};
LineValue ConvertLine(int lineNumber, QByteArrayView text);

// Line 1 as text: UTF-8, or Latin-1 when the bytes are not valid UTF-8
// (files written by hand or by older writers in a single-byte code page).
QString DecodeVideoPath(QByteArrayView line);

// The whole reader without a window: what a load would apply, up to the first
// failure. linesRead counts the lines that converted (line 1 always does).
struct ParsedExcerpt {
  ExcerptFields fields;
  int linesRead = 0;
  QString error;  // empty when all twelve lines converted
};
ParsedExcerpt ParseExcerpt(const QByteArray& bytes);

// The "Error" box texts of failures that have no system error behind them.
inline constexpr const char* kPastEndText = "Input past end of file";
inline constexpr const char* kTypeMismatchText = "Type mismatch";
inline constexpr const char* kOverflowText = "Overflow";
inline constexpr const char* kLineTooLongText = "Line too long";
inline constexpr const char* kFileAlreadyOpenText = "File already open";
inline constexpr const char* kNotRegularFileText = "Not a regular file";
inline constexpr const char* kLineBreakInPathText = "The video path holds a line break and cannot be written.";
inline constexpr const char* kMissingVideoText = "Video file doesn't exist, or video media not loaded.";

}  // namespace modSaveLoadSettings
