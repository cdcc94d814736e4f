#pragma once
// The station's windows where the screen tests want them, as its settings place them in the skin of
// signature colours (whose frame adds 6 pixels at each side and the bottom and a 24-pixel caption), and
// the bounds of colours those tests look for on the screen.
#include "tests/skin/SignatureOnScreen.h"

#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>

// Where the settings place the windows, as client areas. Channel 1 is wider than the tiling's right
// half, which narrows it.
inline const QRect FoldersClient(6, 64, 600, 480);
inline const QRect SettingsClient(6, 624, 600, 370);
inline const QRect ChannelClient(626, 64, 640, 900);

inline QRect Outer(const QRect& client)
{
    return client.adjusted(-6, -24, 6, 6);
}

inline QString Place(const QString& section, const QRect& client, bool visible = true)
{
    const QRect outer = Outer(client);
    return QStringLiteral("[%1]\r\nleft=%2\r\ntop=%3\r\nwidth=%4\r\nheight=%5\r\nvisible=%6\r\n")
        .arg(section)
        .arg(outer.left())
        .arg(outer.top())
        .arg(client.width())
        .arg(client.height())
        .arg(visible ? 1 : 0);
}

// The settings lines after the saved skin's: the settings window, the windows bar along the top, the
// folders window and (when asked) channel 1 where the constants say; the other windows hidden.
inline QString StationLayout(bool channel)
{
    const QRect settings = Outer(SettingsClient);
    return QStringLiteral("firstinstall=0\r\nleft=%1\r\ntop=%2\r\nwidth=%3\r\nheight=%4\r\nvisible=1\r\n")
               .arg(settings.left())
               .arg(settings.top())
               .arg(SettingsClient.width())
               .arg(SettingsClient.height()) +
           "[WindowsBar]\r\nposition=1\r\n" + Place("folders", FoldersClient) +
           Place("channel1", ChannelClient, channel) + Place("combinations", QRect(0, 0, 200, 200), false) +
           Place("Clock", QRect(0, 0, 200, 200), false) + Place("Logo", QRect(0, 0, 200, 200), false);
}

// The smallest rectangle holding every pixel of the colours inside the area; null when none.
inline QRect Bounds(const QImage& screen, const QRect& area, const QSet<QRgb>& colours)
{
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (const auto& [first, last] : RunsAlong(screen, y, area.left(), area.right(), colours))
            found |= QRect(QPoint(first, y), QPoint(last, y));
    return found;
}
