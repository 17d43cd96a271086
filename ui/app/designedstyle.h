#pragma once
// The designed screens' widget style: the toolkit's "windows" style, with its
// standard icons (the title bar buttons of every lesson screen, the message
// boxes' pictures) made once and kept. The style itself decodes them from
// their PNG files each time one is asked for, which is at every paint of
// every subwindow's title bar; the title bar ones are read here, as PNGs,
// so that no image format plugin is loaded for them.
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
