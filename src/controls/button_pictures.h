#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The picture drawn in resources/icons/<picture>.svg, fitted into size
// (device-independent pixels; the pixmap carries devicePixelRatio dpr so it
// stays sharp on high-DPI screens). A picture without a file gets a neutral
// dot rather than nothing, so a missing file is visible but harmless.
QPixmap ButtonPicture(const QString& picture, QSize size, qreal dpr = 1.0);

// The window's icon: a stylised tuning fork with a play triangle.
QIcon ProgramIcon();
