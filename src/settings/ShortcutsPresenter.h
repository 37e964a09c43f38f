#pragma once

#include "panels/PanelShortcutCombo.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <optional>

namespace brenlux {

class AppPreferences;
class PanelShortcutController;
class ShortcutRecorder;

// The three recordable rows of the Shortcuts page (open left panel, open right panel, open
// search): what each keys box shows and offers, and the line under it. Recording goes through
// the shortcut recorder; restore, clear and reset through the preferences.
class ShortcutsPresenter : public QObject {
    Q_OBJECT
    // [{row: "left" | "right" | "search", title, description, keys, canRestore, canClear,
    //   canRecord, isRecording, message}] in page order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool isAtDefaults READ isAtDefaults NOTIFY changed)

public:
    ShortcutsPresenter(AppPreferences& preferences, ShortcutRecorder& recorder, QObject* parent = nullptr);

    void setController(PanelShortcutController* controller);

    QVariantList rows() const;
    bool isAtDefaults() const;

    Q_INVOKABLE void record(const QString& row);
    Q_INVOKABLE void restore(const QString& row);
    Q_INVOKABLE void clear(const QString& row);
    Q_INVOKABLE void resetAll();

    // The Reset button's rule over stored combos.
    static bool isAtDefaults(const PanelShortcutTable& combos, const std::optional<PanelShortcutCombo>& search);

Q_SIGNALS:
    void changed();

private:
    QVariantMap row(const QString& name) const;
    std::optional<PanelShortcutCombo> stored(const QString& row) const;

    AppPreferences& m_preferences;
    ShortcutRecorder& m_recorder;
    QPointer<PanelShortcutController> m_controller;
    QMetaObject::Connection m_statuses;
    QMetaObject::Connection m_extraStatuses;
};

} // namespace brenlux
