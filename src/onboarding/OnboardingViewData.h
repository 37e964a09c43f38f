#pragma once

#include "onboarding/OnboardingModel.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace brenlux {

// What the onboarding's step views show, read from the model: the shortcut snapshot (caps,
// spoken forms, recording, refusals, screen edges) and the access rows, plus the actions the
// views call. It holds no state of its own beyond the latest snapshot.
class OnboardingViewData : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ modelObject WRITE setModelObject NOTIFY modelChanged)
    Q_PROPERTY(QVariantMap shortcuts READ shortcuts NOTIFY shortcutsChanged)
    Q_PROPERTY(QVariantList accessRows READ accessRows NOTIFY accessChanged)
    Q_PROPERTY(bool isAsking READ isAsking NOTIFY accessChanged)
    Q_PROPERTY(bool isComplete READ isComplete NOTIFY accessChanged)
    Q_PROPERTY(bool canAsk READ canAsk NOTIFY accessChanged)
    Q_PROPERTY(bool hasNotRunningTarget READ hasNotRunningTarget NOTIFY accessChanged)
    Q_PROPERTY(bool needsBrowserExtension READ needsBrowserExtension NOTIFY accessChanged)

public:
    explicit OnboardingViewData(QObject* parent = nullptr);

    QObject* modelObject() const { return m_model; }
    void setModelObject(QObject* model);

    QVariantMap shortcuts() const { return m_shortcuts; }
    QVariantList accessRows() const;
    bool isAsking() const;
    bool isComplete() const;
    bool canAsk() const;
    bool hasNotRunningTarget() const;
    bool needsBrowserExtension() const;

    // The shortcut step's actions, through a fresh snapshot.
    Q_INVOKABLE void record(const QString& side);
    Q_INVOKABLE void cancelRecording();
    Q_INVOKABLE void toggleScreenEdges();
    // The access list's actions.
    Q_INVOKABLE void askAll();
    Q_INVOKABLE void openSettings(const QString& rowId);

    // A combo's keyboard picture and words, for views: {caps: [{symbol, word, asset, width}],
    // keys: [texts], spoken}; an empty map for none.
    static QVariantMap comboData(const std::optional<PanelShortcutCombo>& combo);
    static QString stateText(AccessRow::State state);

signals:
    void modelChanged();
    void shortcutsChanged();
    void accessChanged();

private:
    void refreshShortcuts();
    void watchAccess();

    QPointer<OnboardingModel> m_model;
    QPointer<AccessSetupModel> m_access;
    QVariantMap m_shortcuts;
    QList<QMetaObject::Connection> m_connections;
    QList<QMetaObject::Connection> m_accessConnections;
};

} // namespace brenlux
