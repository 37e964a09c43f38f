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

// A file of the user's data found damaged and moved aside at start-up, and what of it was read
// back into its fresh file.
struct SetAsideFile {
    QString keptAs; // where the damaged file was moved
    int readBack = 0; // rows (for the settings: values) read back
    std::optional<int> lost; // how many could not be; none when unknown
    bool estimated = false; // `lost` is reckoned from the parts that could not be read

    bool operator==(const SetAsideFile&) const = default;
};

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
    // A file of `data` was found damaged and moved aside.
    void damaged(SavedData data, const SetAsideFile& file);

    // The card's text for the data that failed, with the first cause.
    static QString message(const QList<SavedData>& data, const QString& cause);
    // The card's sentence for one damaged file: what was read back, and the name it is kept by.
    static QString damageMessage(SavedData data, const SetAsideFile& file);
    bool hasTold() const { return m_told; }

private:
    void show();
    bool isShowing() const;

    QPointer<PanelErrorPreviewModel> m_errors;
    QMap<QString, SavedData> m_failing; // source -> its data, while it fails
    QList<std::pair<SavedData, SetAsideFile>> m_damaged; // the damaged files kept, until the card goes
    std::optional<QString> m_cause;
    std::optional<PanelErrorAlertContent> m_shown;
    bool m_told = false;
};

} // namespace brenlux
