// The running-apps inventory feeding a real left panel model from snapshots of fake instances.
#include "LeftPanelTestSupport.h"

#include "system/RunningAppsInventory.h"
#include "system/SystemFakes.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;

namespace {

constexpr qint32 kOwnPID = 4242;

class LeftPanelRunningApps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two terminals of one desktop entry, and an editor.
        for (int i = 0; i < 2; ++i) {
            auto terminal = makeApp(100 + i, QStringLiteral("xterm"), QStringLiteral("XTerm"));
            terminal->frontTitle = i == 0 ? QStringLiteral("~") : QStringLiteral("~/src");
            terminal->path = QStringLiteral("/apps/xterm.desktop");
            terminals.push_back(terminal);
            source->apps.push_back(terminal);
        }
        auto editor = makeApp(200, QStringLiteral("editor"), QStringLiteral("Editor"));
        editor->path = QStringLiteral("/apps/editor.desktop");
        source->apps.push_back(editor);
        inventory.start();
    }

    const AppListItem& contentRow(qsizetype at) const { return model->content().apps.at(at); }
    std::optional<LeftPanelSearchItem> result(const QString& id) const
    {
        for (const LeftPanelSearchItem& item : model->searchResults()) {
            if (item.id == id) {
                return item;
            }
        }
        return std::nullopt;
    }

    ManualScheduler scheduler;
    std::shared_ptr<FakeLibrary> library = std::make_shared<FakeLibrary>();
    std::shared_ptr<LeftPanelModel> model = std::make_shared<LeftPanelModel>(
        LeftPanelContent::empty(), QList<LeftPanelSearchItem> {}, library, library, library, scheduler);
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    RunningAppsInventory inventory {model, source, [](qint32) { return std::nullopt; }, kOwnPID, std::nullopt};
    std::vector<std::shared_ptr<FakeInstance>> terminals;
};

// A shell retitles its terminal's window at every prompt. Two snapshots that differ only in the
// title of a row whose name another row shares change that row's window line and its result's
// subtitle, and nothing the panel lists: the generation stays, so a drag on a result and a
// result's menu that were begun before the new title still act.
TEST_F(LeftPanelRunningApps, ARetitleOfAnAppThatRunsTwiceKeepsTheGenerationAndWhatWasBegunUnderIt)
{
    ASSERT_EQ(model->content().apps.size(), 3);
    ASSERT_EQ(contentRow(0).windowLine, "~");
    model->setQuery(QStringLiteral("xterm"));
    const std::optional<LeftPanelSearchItem> first = result(contentRow(0).id);
    const std::optional<LeftPanelSearchItem> second = result(contentRow(1).id);
    ASSERT_TRUE(first && second);
    const qint64 generation = model->panelGeneration();
    const LeftPanelSearchResultBinding menuBinding {model->currentSession(), generation};
    const LeftPanelDragSession drag = model->makeDragSession(*second);

    terminals[0]->frontTitle = QStringLiteral("make -j3");
    source->change();

    EXPECT_EQ(contentRow(0).windowLine, "make -j3") << "the row shows the new title";
    ASSERT_TRUE(result(first->id));
    EXPECT_EQ(result(first->id)->subtitle, "make -j3") << "so does its result";
    EXPECT_EQ(model->panelGeneration(), generation) << "the panel lists the same rows";
    EXPECT_EQ(model->makeDragSession(*second), drag) << "the drag stays current";

    // The menu's "Open" on the first terminal activates it, and the drag pins the second.
    model->activateAppResult(first->id, menuBinding);
    EXPECT_EQ(terminals[0]->activations, 1);
    EXPECT_TRUE(model->finishPinDrag(drag, *result(second->id)));
    ASSERT_EQ(library->pinRequests.size(), 1);
    EXPECT_EQ(library->pinRequests[0].pinID, "app:xterm");

    // A launch is a change of what the panel lists: what was begun before it is refused.
    const qint64 before = model->panelGeneration();
    const LeftPanelSearchResultBinding staleBinding {model->currentSession(), before};
    auto third = makeApp(102, QStringLiteral("xterm"), QStringLiteral("XTerm"));
    third->frontTitle = QStringLiteral("logs");
    source->apps.push_back(third);
    source->change();
    EXPECT_GT(model->panelGeneration(), before);
    model->activateAppResult(first->id, staleBinding);
    EXPECT_EQ(terminals[0]->activations, 1);
}

} // namespace
