#pragma once
// The designed screens' widget style: the toolkit's "windows" style, with its
// standard icons (the title bar buttons of every lesson screen, the message
// boxes' pictures) made once and kept. The style itself decodes them from
// their PNG files each time one is asked for, which is at every paint of
// every subwindow's title bar; the title bar ones are made here from the
// pictures the build keeps ready, each size when it is first painted.
#include <QHash>
#include <QIcon>
#include <QProxyStyle>

class DesignedStyle : public QProxyStyle {
public:
    DesignedStyle();
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> icons_;
};
