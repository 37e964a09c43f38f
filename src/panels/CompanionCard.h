#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace brenlux {

// A card of a companion window (QML `CompanionCard`): the window takes pointer input over the
// card's rounded rectangle and lets clicks through everywhere else. The card's content goes
// inside it; `radius` is the corner radius of its hit shape, which should match its drawing.
// Only windows that keep a CompanionInputShape (made before their content) are shaped by
// their cards; elsewhere a card is a plain item.
class CompanionCard : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit CompanionCard(QQuickItem* parent = nullptr);
    ~CompanionCard() override;

    double radius() const { return m_radius; }
    void setRadius(double radius);

signals:
    void radiusChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void joinWindow(QQuickWindow* window);

    double m_radius = 0;
    QPointer<QQuickWindow> m_window;
};

} // namespace brenlux
