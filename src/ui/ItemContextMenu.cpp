#include "ui/ItemContextMenu.h"

#include "ui/DesignTokens.h"

#include <QMenu>
#include <QPalette>
#include <QQuickItem>
#include <QStyle>
#include <QStyleFactory>

namespace brenlux {

namespace {

// The catalog's dark colours for a menu; the palette is honoured by the Fusion style, which
// the menu uses whatever the application's style is.
QPalette darkMenuPalette()
{
    const auto dark = [](const char* name) { return tokens::color(QLatin1String(name), Appearance::dark); };
    QPalette palette;
    const QColor surface = dark("color/surface/raised");
    const QColor text = dark("color/text/primary");
    const QColor disabled = dark("color/text/secondary-3");
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, surface);
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, text);
        palette.setColor(QPalette::Inactive, role, text);
        palette.setColor(QPalette::Disabled, role, disabled);
    }
    palette.setColor(QPalette::Highlight, dark("color/accent/blue-5"));
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::Mid, dark("color/border/subtle-2"));
    palette.setColor(QPalette::Dark, dark("color/border/subtle-2"));
    palette.setColor(QPalette::Light, surface);
    palette.setColor(QPalette::Shadow, dark("color/effect/shadow"));
    return palette;
}

QStyle* menuStyle()
{
    static QStyle* const style = QStyleFactory::create(QStringLiteral("Fusion"));
    return style;
}

} // namespace

std::unique_ptr<QMenu> ItemContextMenu::makeMenu(const QList<std::optional<Entry>>& entries)
{
    auto menu = std::make_unique<QMenu>();
    menu->setWindowTitle(QStringLiteral("Brenlux item menu"));
    if (QStyle* style = menuStyle()) {
        menu->setStyle(style);
    }
    menu->setPalette(darkMenuPalette());
    for (const std::optional<Entry>& entry : entries) {
        if (!entry) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(entry->image, entry->title);
        const bool hasAction = static_cast<bool>(entry->action);
        item->setEnabled(hasAction && entry->isEnabled);
        if (hasAction) {
            QObject::connect(item, &QAction::triggered, item, [action = entry->action] { action(); });
        }
    }
    return menu;
}

QPoint ItemContextMenu::pointBelow(const QQuickItem& anchor, int menuWidth)
{
    const QPointF bottomRight = anchor.mapToGlobal(QPointF(anchor.width(), anchor.height() + 4));
    return QPoint(qRound(bottomRight.x()) - menuWidth, qRound(bottomRight.y()));
}

} // namespace brenlux
