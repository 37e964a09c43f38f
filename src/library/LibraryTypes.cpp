#include "library/LibraryTypes.h"

#include <QCoreApplication>

namespace brenlux {

namespace {

template <typename Enum, std::size_t N>
std::optional<Enum> fromRaw(const QString& raw, const Enum (&cases)[N], QString (*toRaw)(Enum))
{
    for (const Enum value : cases) {
        if (toRaw(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("Library", text);
}

} // namespace

QString libraryPageRawValue(LibraryPage page)
{
    switch (page) {
    case LibraryPage::overview: return QStringLiteral("overview");
    case LibraryPage::workspaces: return QStringLiteral("workspaces");
    case LibraryPage::pinned: return QStringLiteral("pinned");
    case LibraryPage::recents: return QStringLiteral("recents");
    case LibraryPage::activity: return QStringLiteral("activity");
    case LibraryPage::widgets: return QStringLiteral("widgets");
    }
    return {};
}

std::optional<LibraryPage> libraryPageFromRawValue(const QString& raw)
{
    static const LibraryPage cases[] = {LibraryPage::overview, LibraryPage::workspaces, LibraryPage::pinned,
                                        LibraryPage::recents,  LibraryPage::activity,   LibraryPage::widgets};
    return fromRaw(raw, cases, &libraryPageRawValue);
}

QString libraryPageTitle(LibraryPage page)
{
    switch (page) {
    case LibraryPage::overview: return tr("Overview");
    case LibraryPage::workspaces: return tr("Workspaces");
    case LibraryPage::pinned: return tr("Pinned");
    case LibraryPage::recents: return tr("Recents");
    case LibraryPage::activity: return tr("Activity");
    case LibraryPage::widgets: return tr("Widgets");
    }
    return {};
}

QString libraryPinnedFilterRawValue(LibraryPinnedFilter filter)
{
    switch (filter) {
    case LibraryPinnedFilter::all: return QStringLiteral("all");
    case LibraryPinnedFilter::apps: return QStringLiteral("apps");
    case LibraryPinnedFilter::windows: return QStringLiteral("windows");
    case LibraryPinnedFilter::tabs: return QStringLiteral("tabs");
    case LibraryPinnedFilter::files: return QStringLiteral("files");
    }
    return {};
}

std::optional<LibraryPinnedFilter> libraryPinnedFilterFromRawValue(const QString& raw)
{
    static const LibraryPinnedFilter cases[] = {LibraryPinnedFilter::all, LibraryPinnedFilter::apps,
                                                LibraryPinnedFilter::windows, LibraryPinnedFilter::tabs,
                                                LibraryPinnedFilter::files};
    return fromRaw(raw, cases, &libraryPinnedFilterRawValue);
}

QString libraryPinnedFilterTitle(LibraryPinnedFilter filter)
{
    switch (filter) {
    case LibraryPinnedFilter::all: return tr("All");
    case LibraryPinnedFilter::apps: return tr("Apps");
    case LibraryPinnedFilter::windows: return tr("Windows");
    case LibraryPinnedFilter::tabs: return tr("Tabs");
    case LibraryPinnedFilter::files: return tr("Files");
    }
    return {};
}

QString libraryClearRangeTitle(LibraryClearRange range)
{
    switch (range) {
    case LibraryClearRange::today: return tr("Today");
    case LibraryClearRange::last7Days: return tr("Last 7 Days");
    case LibraryClearRange::last30Days: return tr("Last 30 Days");
    case LibraryClearRange::allHistory: return tr("All History");
    }
    return {};
}

bool libraryFilterKeeps(LibraryPinnedFilter filter, LibraryPinnedKind kind)
{
    switch (filter) {
    case LibraryPinnedFilter::all: return true;
    case LibraryPinnedFilter::apps: return kind == LibraryPinnedKind::app;
    case LibraryPinnedFilter::windows: return kind == LibraryPinnedKind::window;
    case LibraryPinnedFilter::tabs: return kind == LibraryPinnedKind::tab;
    case LibraryPinnedFilter::files: return kind == LibraryPinnedKind::file;
    }
    return false;
}

LeftPanelResultKind leftPanelResultKind(LibraryPinnedKind kind)
{
    switch (kind) {
    case LibraryPinnedKind::app:
        return LeftPanelResultKind::app;
    case LibraryPinnedKind::window:
        return LeftPanelResultKind::window;
    case LibraryPinnedKind::tab:
        return LeftPanelResultKind::tab;
    case LibraryPinnedKind::file:
        return LeftPanelResultKind::file;
    }
    return LeftPanelResultKind::app;
}

LibraryPinnedKind libraryPinnedKind(LeftPanelResultKind kind)
{
    switch (kind) {
    case LeftPanelResultKind::app:
        return LibraryPinnedKind::app;
    case LeftPanelResultKind::window:
        return LibraryPinnedKind::window;
    case LeftPanelResultKind::tab:
        return LibraryPinnedKind::tab;
    case LeftPanelResultKind::file:
        return LibraryPinnedKind::file;
    }
    return LibraryPinnedKind::app;
}

std::optional<QString> libraryBundleID(const QString& appID)
{
    if (!appID.startsWith(kLibraryAppIDPrefix) || appID.size() == kLibraryAppIDPrefix.size()) {
        return std::nullopt;
    }
    return appID.mid(kLibraryAppIDPrefix.size());
}

QString LibraryTab::domain() const
{
    static const QString separator = QStringLiteral(" - ");
    const auto at = subtitle.lastIndexOf(separator);
    return at < 0 ? subtitle : subtitle.mid(at + separator.size());
}

QUuid libraryUndoActionID(const LibraryUndoAction& action)
{
    return std::visit([](const auto& record) { return record.id; }, action);
}

qint64 libraryUndoActionSequence(const LibraryUndoAction& action)
{
    return std::visit([](const auto& record) { return record.sequence; }, action);
}

} // namespace brenlux
