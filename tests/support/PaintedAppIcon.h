#pragma once

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QString>

namespace brenlux::test {

// An app icon for pictures and tests: a rounded square in a colour of its own for each path
// under "/apps/", with a white dot; nothing for other paths (they show as missing).
inline QIcon paintedAppIcon(const QString& path)
{
    if (!path.startsWith(QStringLiteral("/apps/"))) {
        return QIcon();
    }
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv(int(qHash(path) % 360), 190, 235));
    painter.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(16, 16, 16, 16));
    return QIcon(pixmap);
}

} // namespace brenlux::test
