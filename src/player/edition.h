#pragma once

#include <QString>

// The two programs built from one source tree differ only where this value is read.
enum class Edition { Tunevane, Classic };

inline QString ProgramName(Edition e) {
  return e == Edition::Tunevane ? QStringLiteral("Tunevane") : QStringLiteral("TunevaneClassic");
}
