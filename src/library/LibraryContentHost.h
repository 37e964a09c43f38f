#pragma once

#include "library/LibraryTypes.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <functional>

namespace brenlux {

// How long an unpin, a recents removal or a recents clear can be undone.
inline constexpr std::chrono::seconds kLibraryUndoTime {10};

// What the parts of the library model (pins, recents, workspace editing, activity history) need
// of the model that holds them: its content and the way an own change assigns it, the
// animation wrapper, the clock, the change notice, and the undo counter and deadlines that
// pins and recents share.
class LibraryContentHost {
public:
    virtual const LibraryOverviewContent& currentContent() const = 0;
    // Assigns the content as one of the model's own changes.
    virtual void applyOwnChange(const LibraryOverviewContent& next) = 0;
    // Runs a list change that the views animate; the change has run when this returns.
    virtual void runAnimated(const std::function<void()>& change) = 0;
    virtual QDateTime currentTime() const = 0;
    // Tells the observers that a published field changed.
    virtual void publishChange() = 0;
    // Advances the undo counter and answers its new value, the sequence of a new pending record.
    virtual qint64 takeUndoSequence() = 0;
    // Runs the model's commit of a pending record after `delay`, unless the model is gone.
    virtual void scheduleCommit(std::chrono::milliseconds delay, const QUuid& pendingID) = 0;

protected:
    ~LibraryContentHost() = default;
};

// The pending undo record with the UUID `id`, or null.
template <typename Record>
const Record* findPendingRecord(const QList<Record>& records, const QUuid& id)
{
    const auto it = std::find_if(records.begin(), records.end(), [&](const Record& record) { return record.id == id; });
    return it == records.end() ? nullptr : &*it;
}

} // namespace brenlux
