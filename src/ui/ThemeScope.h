#pragma once

#include "ui/AssetCatalog.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlPropertyMap>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

namespace brenlux {

class WindowAppearance;

// What a view reads for its colours, fonts and icons, in the appearance of the window it is
// in: `Theme.colors["color/surface/base"]`, `Theme.fonts.body`, `Theme.icon("icon/plus",
// tint)`. Each object that reads `Theme` gets its own scope, which finds its window (through
// the nearest item) and follows it: a view moved into a window forced dark turns dark, one in
// a window that follows the desktop changes with the desktop. Before an item is in a window
// it reads the desktop's appearance.
class ThemeScopeAttached : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ isDark NOTIFY appearanceChanged)
    Q_PROPERTY(QString appearance READ appearanceName NOTIFY appearanceChanged)
    Q_PROPERTY(QQmlPropertyMap* colors READ colors NOTIFY appearanceChanged)
    Q_PROPERTY(qreal textScale READ textScale NOTIFY textScaleChanged)
    Q_PROPERTY(QQmlPropertyMap* fonts READ fonts CONSTANT)
    Q_PROPERTY(QStringList colorNames READ colorNames CONSTANT)
    Q_PROPERTY(QStringList iconNames READ iconNames CONSTANT)
    Q_PROPERTY(QStringList symbolNames READ symbolNames CONSTANT)
    Q_PROPERTY(QStringList textStyleNames READ textStyleNames CONSTANT)

public:
    explicit ThemeScopeAttached(QObject* owner);

    Appearance appearance() const { return m_appearance; }
    bool isDark() const { return m_appearance == Appearance::dark; }
    QString appearanceName() const { return toText(m_appearance); }
    QQmlPropertyMap* colors() const;
    qreal textScale() const;
    QQmlPropertyMap* fonts() const;
    QStringList colorNames() const;
    QStringList iconNames() const;
    QStringList symbolNames() const;
    QStringList textStyleNames() const;

    // The image address of an icon or symbol image, as `Theme::icon` and `Theme::symbol`.
    Q_INVOKABLE QUrl icon(const QString& name, const QColor& tint = QColor()) const;
    Q_INVOKABLE QUrl symbol(const QString& name, const QColor& tint = QColor()) const;

signals:
    void appearanceChanged();
    void textScaleChanged();

private:
    void follow(QQuickWindow* window);
    void refresh();

    QPointer<WindowAppearance> m_window;
    Appearance m_appearance = Appearance::light;
};

// The QML name `Theme`, which only gives each object its appearance scope.
class ThemeScope : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_UNCREATABLE("Theme is read as an attached object: Theme.colors, Theme.fonts, Theme.icon().")
    QML_ATTACHED(ThemeScopeAttached)

public:
    static ThemeScopeAttached* qmlAttachedProperties(QObject* owner) { return new ThemeScopeAttached(owner); }
};

} // namespace brenlux
