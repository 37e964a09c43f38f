#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace brenlux {

// What a reorderable row is told about itself, with its two moves.
struct ReorderRow {
    int index = 0;
    bool isLast = false;
    bool isLifted = false;
    bool canMoveUp = false;
    bool canMoveDown = false;
    std::function<void()> moveUp;
    std::function<void()> moveDown;
};

// A drag under way: the item, where it started, the list as it was then, how far the pointer
// moved (downward positive) and whether Escape or a change of the items cancelled it.
struct ReorderDragState {
    QVariant item;
    int from = 0;
    QVariantList items;
    double translation = 0;
    bool isCancelled = false;

    bool operator==(const ReorderDragState&) const = default;
};

// The slot a drag would land on: none when cancelled, for an empty list or a pitch of 0 or
// less; else (from·pitch + translation) / pitch rounded half away from zero, held to the list.
std::optional<int> reorderTargetIndex(const ReorderDragState& drag, double pitch);

// How far from the top the row at `index` is drawn while `drag` (if any) is under way.
double reorderRowOffset(int index, const QVariant& item, const std::optional<ReorderDragState>& drag, double pitch);

// The rows of a reorder list, one per item. A new order is applied as row moves (and the
// inserts and removals of items that came or went), so a view keeps the row of each item
// and can let it glide to its new place.
class ReorderRowModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { entryRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QVariantList& items() const { return m_items; }
    void setItems(const QVariantList& items);

private:
    QVariantList m_items;
};

// The state and rules of one reorder list; the QML ReorderList draws from it. Calls nothing
// but `moveRequested`, and that once per finished move, never with the item's own index.
class ReorderController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList items READ items WRITE setItems NOTIFY itemsChanged)
    Q_PROPERTY(double rowHeight READ rowHeight WRITE setRowHeight NOTIFY layoutChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY layoutChanged)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool dragging READ isDragging NOTIFY dragChanged)
    Q_PROPERTY(bool dragCancelled READ isDragCancelled NOTIFY dragChanged)
    Q_PROPERTY(int dragFrom READ dragFrom NOTIFY dragChanged)
    Q_PROPERTY(int targetIndex READ targetIndexOrNone NOTIFY dragChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY layoutChanged)
    Q_PROPERTY(QVariantList rowOffsets READ rowOffsets NOTIFY offsetsChanged)
    Q_PROPERTY(double outlineY READ outlineY NOTIFY dragChanged)
    // One row per item (role "entry"), kept across a change of order.
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)

public:
    explicit ReorderController(QObject* parent = nullptr);
    ~ReorderController() override;

    QVariantList items() const { return m_items; }
    void setItems(const QVariantList& items);
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double pitch() const { return m_rowHeight + m_spacing; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    const std::optional<ReorderDragState>& drag() const { return m_drag; }
    bool isDragging() const { return m_drag.has_value(); }
    bool isDragCancelled() const { return m_drag && m_drag->isCancelled; }
    int dragFrom() const { return m_drag ? m_drag->from : -1; }
    std::optional<int> targetIndex() const;
    int targetIndexOrNone() const { return targetIndex().value_or(-1); }
    double contentHeight() const;
    QVariantList rowOffsets() const;
    double outlineY() const;
    QAbstractItemModel* rows() { return &m_rows; }

    ReorderRow row(int index);
    Q_INVOKABLE bool isLifted(int index) const;
    Q_INVOKABLE bool canMoveUp(int index) const;
    Q_INVOKABLE bool canMoveDown(int index) const;
    Q_INVOKABLE bool isDragged(int index) const;

    // A grip's drag gesture moved: starts a drag of the row at `index` when none runs, then
    // follows the pointer (unless cancelled).
    Q_INVOKABLE void dragChangedAt(int index, double translation);
    // The gesture ended: commits the move. A gesture that was cancelled ends without one.
    Q_INVOKABLE void endDrag(bool commit = true);
    // Escape: the row glides back and the release moves nothing.
    Q_INVOKABLE void cancelDrag();
    Q_INVOKABLE void moveUp(int index) { keyboardMove(index, index - 1); }
    Q_INVOKABLE void moveDown(int index) { keyboardMove(index, index + 1); }

signals:
    void itemsChanged();
    void layoutChanged();
    void enabledChanged();
    void dragChanged();
    void offsetsChanged();
    // Asks the owner to put `item` at `index` of the current order.
    void moveRequested(const QVariant& item, int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyboardMove(int from, int to);
    void setDrag(std::optional<ReorderDragState> drag);
    void installEscapeMonitor();
    void removeEscapeMonitor();

    QVariantList m_items;
    ReorderRowModel m_rows;
    double m_rowHeight = 44;
    double m_spacing = 8;
    bool m_enabled = true;
    std::optional<ReorderDragState> m_drag;
    bool m_monitoring = false;
};

} // namespace brenlux
