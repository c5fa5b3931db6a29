#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// Picture for the named button, drawn to fit size (device-independent pixels;
// the pixmap carries devicePixelRatio dpr so it stays sharp on high-DPI screens).
// Unknown names get a neutral dot rather than nothing, so a missing entry is
// visible but harmless.
QPixmap ButtonPicture(const QString& buttonName, QSize size, qreal dpr = 1.0);

// The window's icon: a stylised tuning fork with a play triangle.
QIcon ProgramIcon();
