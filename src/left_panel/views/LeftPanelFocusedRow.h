#pragma once

#include "left_panel/LeftPanelTypes.h"
#include "left_panel/views/LeftPanelViewData.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace brenlux {


// One list's register of which of its rows has the keyboard focus: each focusable row leaves a
// probe under its kind and id, with the showing it was drawn for. The list's Return key goes to
// the one row whose probe reports focus; none or several mean no row. Main thread only.
class LeftPanelFocusedRow : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using IsFocused = std::function<bool()>;
    struct Probe {
        LeftPanelKeyboardBinding binding;
        IsFocused isFocused;
    };

    explicit LeftPanelFocusedRow(QObject* parent = nullptr);

    // Stores the row's probe, replacing one stored before under the same key.
    void addProbe(const LeftPanelKeyboardRow& row, const LeftPanelKeyboardBinding& binding, IsFocused isFocused);
    // Removes the row's probe only while it still holds `binding`: a newer showing of the same
    // row keeps the probe it stored.
    void removeProbe(const LeftPanelKeyboardRow& row, const LeftPanelKeyboardBinding& binding);
    const QHash<LeftPanelKeyboardRow, Probe>& probes() const { return m_probes; }
    // The row that reports focus, with its binding, when exactly one does.
    std::optional<LeftPanelKeyboardTarget> focusedTarget() const;

    // For QML rows: `row` registers under `kind` ("app", "child" or "result") and `id`, bound to
    // the view data's current showing and keyboard epoch; it counts as focused while it has the
    // active focus. A row calls addRow again when the epoch changes and removeRow when it goes.
    Q_INVOKABLE void addRow(QQuickItem* row, const QString& kind, const QString& id, LeftPanelViewData* viewData);
    Q_INVOKABLE void removeRow(QQuickItem* row, const QString& kind, const QString& id);
    // Return on the list: whether the model took the key for the focused row.
    Q_INVOKABLE bool dispatchReturn(LeftPanelViewData* viewData) const;

private:
    QHash<LeftPanelKeyboardRow, Probe> m_probes;
    // The binding each QML row registered with.
    QHash<QQuickItem*, LeftPanelKeyboardBinding> m_rowBindings;
};

} // namespace brenlux
