#pragma once
// The program's own pictures, cursors and icons, compiled in under ":/res/".
// Each is looked up by its resource name ("APPLE", "CURSOR1", "ZEB20", ...)
// as ":/res/NAME.px" in the form of picture_file.h: a bitmap of pictures/,
// or a drawing of pictures/ rendered at build time (with ":/res/NAME@WxH.px"
// for its other sizes).
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace vx {

// The picture at its designed size, or at `size` when one is given.
// A null pixmap when no such resource exists.
QPixmap resourcePixmap(const QString& name, QSize size = QSize());
// The picture at its designed size, read afresh and kept in no cache: for
// pictures that a window shows for a while and may not show again, the
// rewards and the publishing menu's star, which would otherwise stay in
// memory after their window let them go.
QPixmap freshResourcePixmap(const QString& name);
QIcon resourceIcon(const QString& name);
// A cursor with its hot spot at (hotX, hotY); the arrow when missing.
QCursor resourceCursor(const QString& name, int hotX = 0, int hotY = 0);
bool resourceExists(const QString& name);
// An icon of the square pictures ":/res/NAME-SIZE.px", smallest first, after
// `ready` when one is given: each is read the first time a size that it
// serves best is asked for, and kept, so an icon painted at one size holds
// one picture. Null when there are none.
QIcon resourceIconSizes(const QString& name, const QPixmap& ready = QPixmap());
// The picture resource at `path`; null when there is none or its bytes are
// not a picture.
QPixmap readPicture(const QString& path);

}  // namespace vx
