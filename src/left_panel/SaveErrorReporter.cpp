#include "left_panel/SaveErrorReporter.h"

#include "left_panel/LeftPanelText.h"

#include <QFileInfo>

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

QString SaveErrorReporter::damageMessage(SavedData data, const SetAsideFile& file)
{
    // The card has two lines: the loss and the kept file's own name (its folder is the one the
    // data lives in) must fit them. The name may break after its dots and dashes.
    QString keptAs = QFileInfo(file.keptAs).fileName();
    for (const QLatin1Char mark : {QLatin1Char('.'), QLatin1Char('-')}) {
        keptAs.replace(mark, mark + QChar(0x200B));
    }
    const bool settings = data == SavedData::settings;
    QString loss;
    if (file.lost == 0) {
        loss = leftPanelText("nothing lost");
    } else if (file.lost) {
        loss = settings      ? leftPanelText("%1 of %2 values lost")
            : file.estimated ? leftPanelText("about %1 of %2 rows lost")
                             : leftPanelText("%1 of %2 rows lost");
        loss = loss.arg(*file.lost).arg(*file.lost + file.readBack);
    } else if (file.readBack > 0) {
        loss = leftPanelText("only %1 read back").arg(file.readBack);
    } else {
        loss = leftPanelText("nothing read back");
    }
    QString name = dataName(data);
    name[0] = name[0].toUpper();
    return leftPanelText("%1 damaged, %2: kept as %3.").arg(name, loss, keptAs);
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

void SaveErrorReporter::damaged(SavedData data, const SetAsideFile& file)
{
    m_damaged.append({data, file});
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
    // Each kind of data in a fixed order, its files in the order found.
    auto found = m_damaged;
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [data, file] : found) {
        sentences << damageMessage(data, file);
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
