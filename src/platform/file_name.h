#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// File names as the file system holds them: bytes, nearly always UTF-8. A
// name that is not (a Latin-1 "caf\xe9.mp4" copied from an old disk) would
// lose its odd bytes in QFile::decodeName and then name another file, or
// none. Such a name keeps each byte that is not part of valid UTF-8 as the
// lone low surrogate U+DC80..U+DCFF, which no real text holds, so encoding it
// again gives back the very bytes it came from.
namespace file_name {

namespace detail {

// Length of the valid UTF-8 sequence at bytes[at], 0 when there is none.
inline int Utf8Length(const QByteArray& bytes, qsizetype at) {
  const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  int length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (int i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < least || code > 0x10FFFF || surrogate ? 0 : length;
}

inline bool IsEscapedByte(const QString& name, qsizetype at) {
  const char16_t c = name[at].unicode();
  return c >= 0xDC80 && c <= 0xDCFF && (at == 0 || !name[at - 1].isHighSurrogate());
}

}  // namespace detail

inline QString Decode(const QByteArray& bytes) {
  const QString plain = QFile::decodeName(bytes);
  if (QFile::encodeName(plain) == bytes) return plain;
  QString name;
  for (qsizetype at = 0; at < bytes.size();) {
    const int length = detail::Utf8Length(bytes, at);
    if (length > 0) {
      name += QString::fromUtf8(bytes.constData() + at, length);
      at += length;
    } else {
      name += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[at])));
      ++at;
    }
  }
  return name;
}

inline QByteArray Encode(const QString& name) {
  QByteArray bytes;
  qsizetype run = 0;  // start of the text not yet encoded
  for (qsizetype at = 0; at < name.size(); ++at) {
    if (!detail::IsEscapedByte(name, at)) continue;
    bytes += QFile::encodeName(name.mid(run, at - run));
    bytes += static_cast<char>(name[at].unicode() - 0xDC00);
    run = at + 1;
  }
  if (run == 0) return QFile::encodeName(name);
  return bytes + QFile::encodeName(name.mid(run));
}

}  // namespace file_name
