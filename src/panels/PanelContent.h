#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QUrl>

#include <optional>

class QQmlComponent;
class QQmlEngine;

namespace brenlux {

// The model objects a window's content takes, by the name of the root item's required
// property. They are not owned and must outlive the content.
using PanelModels = QHash<QString, QObject*>;

// What a panel or a companion window shows: a QML file whose root item fills the window, and
// the models handed to that root item when it is created.
struct PanelContent {
    PanelContent() = default;
    // Not explicit: a bare file is content without models.
    PanelContent(QUrl source, PanelModels models = {})
        : source(std::move(source))
        , models(std::move(models))
    {
    }

    QUrl source;
    PanelModels models;
    // Made when its window is first shown instead of at once: for a window most runs never show,
    // so that start-up does not compile and build its views.
    bool madeWhenFirstShown = false;
};

// Keeps one content item in a window: creates it from a component with the models set as
// initial properties before the item completes (so `required property` declarations are
// satisfied), lays it over the window's whole content area, and deletes it when replaced or
// when the host goes. Every model must name a property of the root item, and every required
// property must get one; otherwise nothing is shown and the errors are reported.
class PanelContentHost final : public QObject {
    Q_OBJECT

public:
    explicit PanelContentHost(QQuickWindow* window);
    ~PanelContentHost() override;

    // Replaces the content with the component's root item; answers the error text when it
    // could not be made (the window is then empty). The component must be ready.
    std::optional<QString> load(QQmlComponent& component, const PanelModels& models);
    // The same for a QML file, loaded synchronously.
    std::optional<QString> load(QQmlEngine& engine, const PanelContent& content);
    void clear();

    QQuickItem* item() const { return m_item; }
    // The errors of the last load, empty when it worked.
    const QString& errorText() const { return m_error; }

private:
    QString missingPrerequisite(const QQmlComponent& component, const PanelModels& models) const;

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_item;
    QString m_error;
};

} // namespace brenlux
