#pragma once
// The program's own pictures, cursors and icons, compiled in under ":/res/".
// Each is looked up by its resource name ("APPLE", "CURSOR1", "ZEB20", ...)
// as ":/res/NAME.png": a bitmap of pictures/, or a drawing of pictures/
// rendered at build time (with ":/res/NAME@WxH.png" for its other sizes).
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace vx {

// The picture at its designed size, or at `size` when one is given.
// A null pixmap when no such resource exists.
QPixmap resourcePixmap(const QString& name, QSize size = QSize());
QIcon resourceIcon(const QString& name);
// A cursor with its hot spot at (hotX, hotY); the arrow when missing.
QCursor resourceCursor(const QString& name, int hotX = 0, int hotY = 0);
bool resourceExists(const QString& name);
// The PNG file or resource at `path`, read as one: left to guess the format,
// the toolkit's reader loads every image format plugin of the system (the
// SVG one with its library among them). Null when it cannot be read.
QPixmap readPng(const QString& path);

}  // namespace vx
