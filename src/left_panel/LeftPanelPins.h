#pragma once

#include "left_panel/LeftPanelSources.h"
#include "left_panel/LeftPanelTypes.h"

#include <QString>

namespace brenlux {

// Pinning the left panel's result, pinned and recents rows: what pinning a row means now (pin,
// leave as it is, or restore a waiting unpin), the label of its pin control, and the drag-to-pin
// gesture, which acts only on the state it began with. An unpin is never immediate: the pin
// source keeps it waiting, undoable, until its deadline. Main thread only.
class LeftPanelPins {
public:
    // What the pins read of the panel around them.
    class Host {
    public:
        // The panel's generation, which a change of its content, section or query advances.
        virtual qint64 pinsPanelGeneration() const = 0;
        // Whether the pinned list is shown, not filtered by a search.
        virtual bool pinsListShown() const = 0;

    protected:
        ~Host() = default;
    };

    // The source (null: nothing is pinned, nothing can be) outlives the pins.
    LeftPanelPins(const Host& host, SharedPinState* source)
        : m_host(host)
        , m_source(source)
    {
    }

    LeftPanelPinMarker pinMarker(const LeftPanelSearchItem& row) const;
    bool canPin(const LeftPanelSearchItem& row) const;
    QString resultListTitle() const;
    void pin(const LeftPanelSearchItem& row);
    QString pinActionLabel(const LeftPanelSearchItem& row) const;
    LeftPanelDragSession makeDragSession(const LeftPanelSearchItem& row) const;
    // Whether the session was still current; only then does the gesture act.
    bool finishPinDrag(const LeftPanelDragSession& session, const LeftPanelSearchItem& row);

private:
    void restorePending(const QString& pinID);

    const Host& m_host;
    SharedPinState* m_source;
};

} // namespace brenlux
