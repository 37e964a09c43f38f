#include "left_panel/SaveErrorReporter.h"

#include "left_panel/LeftPanelText.h"

#include <algorithm>

namespace brenlux {

namespace {

QString dataName(SavedData data)
{
    switch (data) {
    case SavedData::settings:
        return leftPanelText("settings");
    case SavedData::pins:
        return leftPanelText("pins");
    case SavedData::workspaces:
        return leftPanelText("workspaces");
    case SavedData::recents:
        return leftPanelText("recents");
    case SavedData::activity:
        return leftPanelText("activity records");
    }
    return {};
}

// A cause as the card's second sentence.
QString causeSentence(QString cause)
{
    cause = cause.trimmed();
    if (cause.isEmpty()) {
        return cause;
    }
    cause[0] = cause[0].toUpper();
    if (!cause.endsWith(QLatin1Char('.'))) {
        cause += QLatin1Char('.');
    }
    return cause;
}

} // namespace

QString SaveErrorReporter::message(const QList<SavedData>& data, const QString& cause)
{
    QList<SavedData> kinds = data;
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    QString names;
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const QString name = dataName(kinds.at(i));
        if (i == 0) {
            names = name;
        } else if (i + 1 < kinds.size()) {
            names = leftPanelText("%1, %2").arg(names, name);
        } else {
            names = leftPanelText("%1 and %2").arg(names, name);
        }
    }
    // Every kind named would fill the card's two lines before the cause: say it whole instead.
    const bool everything = kinds.size() == kSavedDataKinds;
    const QString first
        = everything ? leftPanelText("Brenlux can't save any of your data.") : leftPanelText("Brenlux can't save your %1.").arg(names);
    const QString second = causeSentence(cause);
    return second.isEmpty() ? first : first + QLatin1Char(' ') + second;
}

QString SaveErrorReporter::damageMessage(SavedData data, const QStringList& keptAs)
{
    return leftPanelText("Brenlux found your %1 damaged and set them aside: %2.")
        .arg(dataName(data), keptAs.join(QStringLiteral(", ")));
}

void SaveErrorReporter::attach(PanelErrorPreviewModel* errors)
{
    m_errors = errors;
    if (!m_failing.isEmpty() || !m_damaged.isEmpty()) {
        show();
    }
}

void SaveErrorReporter::failed(SavedData data, const QString& source, const QString& cause)
{
    if (m_told) {
        // Said once per run: a card still showing names what else fails; once it has gone,
        // nothing is shown again.
        if (m_failing.contains(source) || !isShowing()) {
            return;
        }
        m_failing.insert(source, data);
        show();
        return;
    }
    m_failing.insert(source, data);
    if (!m_cause) {
        m_cause = cause;
    }
    if (m_errors) {
        show();
    }
}

void SaveErrorReporter::saved(const QString& source)
{
    if (m_failing.remove(source) == 0 || !m_failing.isEmpty()) {
        return;
    }
    // Nothing named by the card fails any more: take it back, not another error shown since;
    // what was found damaged stays said.
    if (isShowing() && !m_damaged.isEmpty()) {
        show();
        return;
    }
    if (isShowing()) {
        m_errors->setLeftContent(std::nullopt);
    }
    m_shown.reset();
}

void SaveErrorReporter::damaged(SavedData data, const QString& keptAs)
{
    m_damaged[data].append(keptAs);
    if (m_errors) {
        show();
    }
}

bool SaveErrorReporter::isShowing() const
{
    return m_shown && m_errors && m_errors->leftContent() == m_shown;
}

void SaveErrorReporter::show()
{
    // A card that has gone has said what was damaged.
    if (m_shown && !isShowing()) {
        m_damaged.clear();
    }
    QStringList sentences;
    for (auto kept = m_damaged.cbegin(); kept != m_damaged.cend(); ++kept) {
        sentences << damageMessage(kept.key(), kept.value());
    }
    if (!m_failing.isEmpty()) {
        m_told = true;
        sentences << message(m_failing.values(), m_cause.value_or(QString()));
    }
    if (sentences.isEmpty()) {
        return;
    }
    m_shown = PanelErrorAlertContent {sentences.join(QLatin1Char(' ')), std::nullopt};
    m_errors->setLeftContent(m_shown);
}

} // namespace brenlux
