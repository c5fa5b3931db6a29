#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class PictureButton;

// What the two snapshot windows share beyond the program-wide design helpers.
namespace snapshot_windows {

// A fixed-size top-level window with a title bar and a close box only, and
// no owner.
void SetUpFixedWindow(QWidget* window, const QString& caption);

}  // namespace snapshot_windows
