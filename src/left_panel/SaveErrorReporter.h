#pragma once

#include "panels/PanelErrors.h"

#include <QMap>
#include <QPointer>
#include <QString>

#include <optional>

namespace brenlux {

// What the user keeps that Brenlux writes to disk, as the save error names it.
enum class SavedData { settings, pins, workspaces, recents, activity };
inline constexpr qsizetype kSavedDataKinds = 5;

// Tells the user once per run, as the left toast's error, that something they change is not
// being kept: "Brenlux can't save your pins." (or "any of your data." when every kind fails)
// followed by the first cause. Failures reported
// before the error model is attached (at start-up) are gathered into that one card, and while
// it shows, whatever else fails is added to it. A later good save of every source named by the
// card takes it back; once gone, for whatever reason, it is not shown again. A store found
// damaged at start-up is said on the same card, before any failure to save: "Brenlux found
// your pins damaged and set them aside: <the kept file>." That sentence stays until the card
// goes. Main thread only.
class SaveErrorReporter {
public:
    SaveErrorReporter() = default;
    SaveErrorReporter(const SaveErrorReporter&) = delete;
    SaveErrorReporter& operator=(const SaveErrorReporter&) = delete;

    // Where the card shows; shows what was reported so far.
    void attach(PanelErrorPreviewModel* errors);
    // `source` (a file name, say) of `data` could not be written, because of `cause`.
    void failed(SavedData data, const QString& source, const QString& cause);
    // `source` was written.
    void saved(const QString& source);
    // The file of `data` was found damaged and moved aside to `keptAs`.
    void damaged(SavedData data, const QString& keptAs);

    // The card's text for the data that failed, with the first cause.
    static QString message(const QList<SavedData>& data, const QString& cause);
    // The card's sentence for one kind of data found damaged, with the files kept.
    static QString damageMessage(SavedData data, const QStringList& keptAs);
    bool hasTold() const { return m_told; }

private:
    void show();
    bool isShowing() const;

    QPointer<PanelErrorPreviewModel> m_errors;
    QMap<QString, SavedData> m_failing; // source -> its data, while it fails
    QMap<SavedData, QStringList> m_damaged; // data -> the damaged files kept, until the card goes
    std::optional<QString> m_cause;
    std::optional<PanelErrorAlertContent> m_shown;
    bool m_told = false;
};

} // namespace brenlux
