#pragma once

#include "left_panel/LeftPanelDisplay.h"
#include "left_panel/LeftPanelTypes.h"

#include <QList>
#include <QString>

#include <optional>

namespace brenlux {

// A row the keyboard selection moves over.
struct LeftPanelNavRow {
    enum class Kind { app, child, result, pinned, recent, workspace };
    QString id;
    Kind kind = Kind::app;
    bool operator==(const LeftPanelNavRow&) const = default;
};

// Keyboard navigation of the left panel: the rows of the display the arrow keys move over, the
// selection among them (it holds for the showing it was made in), the quick switch's step, and
// Return on the selected row, which the host opens. Main thread only.
class LeftPanelNavigation {
public:
    // What the navigation reads of the panel and asks of it.
    class Host {
    public:
        virtual LeftPanelDisplay navigationDisplay() const = 0;
        // The showing now on screen.
        virtual LeftPanelScreenSession navigationSession() = 0;
        // The selection changed.
        virtual void navigationChanged() = 0;
        // Opens the row as Return does; whether it was handled.
        virtual bool activateNavigationRow(const LeftPanelNavRow& row) = 0;

    protected:
        ~Host() = default;
    };

    explicit LeftPanelNavigation(Host& host)
        : m_host(host)
    {
    }

    // The rows of a display, in the order the selection moves over them.
    static QList<LeftPanelNavRow> rowsOf(const LeftPanelDisplay& shown);
    QList<LeftPanelNavRow> rows() const { return rowsOf(m_host.navigationDisplay()); }

    const std::optional<LeftPanelNavSelection>& selection() const { return m_selection; }
    // Stores the selection; the host hears of it only when it changed.
    void setSelection(const std::optional<LeftPanelNavSelection>& selection);
    // Drops the selection without telling the host; the caller publishes it with its other changes.
    void dropSelection() { m_selection.reset(); }
    // The selected row's id, while it is listed in the showing it was selected in.
    std::optional<QString> selectedRowID();
    // Moves the selection by `by` rows, stopping at the ends; without a listed selection the
    // first row (moving down) or the last (moving up).
    void moveSelection(int by);
    // The quick switch's step: the next row, after the last the first.
    void advanceQuickSwitch();
    bool activateSelection();

private:
    // The position of the selected row among `listed`, when it is listed.
    std::optional<qsizetype> selectedPosition(const QList<LeftPanelNavRow>& listed);

    Host& m_host;
    std::optional<LeftPanelNavSelection> m_selection;
};

} // namespace brenlux
