// The real left side panel (317 by 832) on the test's X display over the real library and left
// panel models with a realistic set of workspaces: pictures of the list, the details, an app
// level and every step of the wizard go to <build>/screenshots/ with the desktop light and dark,
// the item geometry behind them is checked, and xdotool types a name into the wizard's field.
// The library window's item-removal sheet and the rename prompt are pictured too.
#include "WorkspacesFixture.h"

#include "left_panel/views/AppIconCache.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"
#include "support/PaintedAppIcon.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"
#include "panels/ForcedAppearance.h"
#include "ui/Theme.h"
#include "workspaces/QmlWorkspaceAlerts.h"
#include "workspaces/WorkspaceRemovalPrompt.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using namespace brenlux::test;
using Step = LeftPanelCreationStep;

constexpr int kWaitMs = 10000;

LibraryApp namedApp(const QString& name)
{
    LibraryApp result = app(name.toLower().remove(QLatin1Char(' ')), name);
    result.icon = AppListIcon {QString(), 1, QStringLiteral("/apps/%1.desktop").arg(name.toLower()), std::nullopt};
    return result;
}

LibraryTab page(const QString& title, const QString& site, const QString& host)
{
    LibraryTab result = tab(site.section(QLatin1Char('.'), 0, 0), host);
    result.title = title;
    result.subtitle = site;
    result.app = namedApp(QStringLiteral("Browser"));
    return result;
}

// Five workspaces: the active one, the last viewed one (five tabs), one without details, one of
// nine apps and a small one; what runs now offers four apps and six tabs.
LibraryOverviewContent content()
{
    const QList<LibraryTab> researchTabs = {
        page(QStringLiteral("Attention and deep work — a review"), QStringLiteral("journals.example"), QStringLiteral("browser")),
        page(QStringLiteral("Flow state measurements"), QStringLiteral("lab.example"), QStringLiteral("browser")),
        page(QStringLiteral("Notes on focus"), QStringLiteral("wiki.example"), QStringLiteral("browser")),
        page(QStringLiteral("Reading list"), QStringLiteral("library.example"), QStringLiteral("browser")),
        page(QStringLiteral("Citation manager"), QStringLiteral("cite.example"), QStringLiteral("browser")),
    };
    QList<LibraryApp> nine;
    for (const char* name : {"Browser", "Editor", "Terminal", "Mail", "Calendar", "Music", "Files", "Notes", "Chat"}) {
        nine << namedApp(QString::fromLatin1(name));
    }
    LibraryOverviewContent result;
    result.workspaces = {
        workspace(QStringLiteral("deep"), QStringLiteral("Deep Work"),
                  {namedApp(QStringLiteral("Editor")), namedApp(QStringLiteral("Terminal")), namedApp(QStringLiteral("Notes"))}),
        workspace(QStringLiteral("research"), QStringLiteral("Research"),
                  {namedApp(QStringLiteral("Browser")), namedApp(QStringLiteral("Editor"))}, researchTabs),
        workspace(QStringLiteral("imported"), QStringLiteral("Imported"),
                  {namedApp(QStringLiteral("Mail")), namedApp(QStringLiteral("Calendar"))}, {}, false),
        workspace(QStringLiteral("everything"), QStringLiteral("Everything"), nine),
        workspace(QStringLiteral("writing"), QStringLiteral("Writing"), {namedApp(QStringLiteral("Editor"))}),
    };
    return result;
}

LibraryWorkspaceCandidates candidates()
{
    LibraryWorkspaceCandidates result;
    result.apps = {namedApp(QStringLiteral("Browser")), namedApp(QStringLiteral("Editor")),
                   namedApp(QStringLiteral("Terminal")), namedApp(QStringLiteral("Music"))};
    result.tabs = {
        page(QStringLiteral("Project board"), QStringLiteral("board.example"), QStringLiteral("browser")),
        page(QStringLiteral("Pull request #42"), QStringLiteral("code.example"), QStringLiteral("browser")),
        page(QStringLiteral("Design review notes"), QStringLiteral("docs.example"), QStringLiteral("browser")),
        page(QStringLiteral("Team calendar"), QStringLiteral("calendar.example"), QStringLiteral("browser")),
        page(QStringLiteral("Weather"), QStringLiteral("weather.example"), {}),
        page(QStringLiteral("Radio stream"), QStringLiteral("radio.example"), {}),
    };
    return result;
}

void paintIcons()
{
    AppIconCache::shared().setLookup(&test::paintedAppIcon);
    AppIconCache::shared().clear();
}

void xdotool(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), x11Session().display());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
}

// Run with the desktop set light (false) and dark (true): the panel is drawn dark both times.
class WorkspacePanelX11 : public ::testing::TestWithParam<bool> {
protected:
    WorkspacePanelX11()
        : f(content(), candidates())
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(probe.isConnected());
        Theme::instance().setDesktopColorScheme(QVariant::fromValue(GetParam() ? 1u : 2u));
        paintIcons();
        f.library->setActiveWorkspaceID(QStringLiteral("deep"));
        f.model->showSection(LeftPanelSection::workspaces);
        f.model->openWorkspace(QStringLiteral("research"));
        f.model->setStoredWorkspaceLevel(LeftPanelWorkspaceLevel::list());
        panel = std::make_unique<SidePanelController>(PanelSide::left, true, &presentation, &f.engine,
                                                      PanelContent(leftPanelViewUrl(), {{"leftPanelModel", f.model.get()}}),
                                                      SidePanelController::kLeftSize);
        ASSERT_TRUE(panel->contentError().isEmpty()) << qPrintable(panel->contentError());
        QPointer<SidePanelController> guard(panel.get());
        f.model->requestKeyboardInput = [guard] {
            if (guard) {
                guard->panel()->requestActivate();
            }
        };
        panel->showImmediately();
        ASSERT_TRUE(waitUntil([&] { return probe.isViewable(windowID()); }, kWaitMs));
    }
    void TearDown() override
    {
        panel.reset();
        AppIconCache::shared().setLookup({});
        AppIconCache::shared().clear();
        Theme::instance().followSystem();
    }

    std::uint32_t windowID() const { return std::uint32_t(panel->panel()->winId()); }
    QQuickItem* shown(const QString& name) const { return WorkspacesFixture::shownIn(panel->contentItem(), name); }
    void settle() { panel->panel()->grabWindow(); }

    static QString picturePath(const QString& name)
    {
        const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name + (GetParam() ? QStringLiteral("-dark") : QStringLiteral("-light"))
            + QStringLiteral(".png");
    }
    // The X server's picture of a window, saved as <build>/screenshots/<name>-light|dark.png.
    static QImage picture(std::uint32_t window, const QString& name)
    {
        const QString path = picturePath(name);
        QFile::remove(path);
        QProcess import;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), x11Session().display());
        import.setProcessEnvironment(environment);
        import.start(QStringLiteral("import"), {"-window", QString::number(window), path});
        import.waitForFinished(10000);
        return QImage(path);
    }
    QImage panelPicture(const QString& name)
    {
        settle();
        // Two frames for the server to have the last one.
        waitUntil([] { return false; }, 150);
        const QImage image = picture(windowID(), name);
        EXPECT_EQ(image.size(), QSize(317, 832)) << qPrintable(name);
        EXPECT_LT(image.pixelColor(4, image.height() / 2).lightness(), 80) << "the panel is drawn dark";
        return image;
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        settle();
        const QPointF centre = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2));
        xdotool({"mousemove", QString::number(qRound(centre.x())), QString::number(qRound(centre.y())), "click", "1"});
    }

    X11Probe probe {x11Session().display()};
    WorkspacesFixture f;
    PanelPresentation presentation;
    std::unique_ptr<SidePanelController> panel;
};

TEST_P(WorkspacePanelX11, ListDetailsAndAppLevel)
{
    panelPicture(QStringLiteral("workspaces-list"));
    // Cards: 12 points of padding, corners of 16.
    QQuickItem* card = shown(QStringLiteral("workspaceCard:everything"));
    ASSERT_NE(card, nullptr);
    QQuickItem* cardContent = QmlHarness::findIn(card, QStringLiteral("workspaceCardContent"));
    EXPECT_EQ(cardContent->x(), 12);
    EXPECT_EQ(cardContent->y(), 12);
    EXPECT_EQ(card->height(), cardContent->height() + 24);
    EXPECT_EQ(QmlHarness::findIn(card, QStringLiteral("workspaceCardBackground"))->property("radius").toDouble(), 16);
    EXPECT_EQ(QmlHarness::findIn(card, QStringLiteral("moreIcons"))->property("text").toString(), QStringLiteral("+3"));

    click(shown(QStringLiteral("workspaceCard:research")));
    ASSERT_TRUE(waitUntil([&] { return f.kind() == LeftPanelDisplay::Kind::workspaceDetails; }, kWaitMs));
    panelPicture(QStringLiteral("workspaces-details"));
    QQuickItem* appRow = shown(QStringLiteral("workspaceApp:app:browser"));
    QQuickItem* tabRow = shown(QStringLiteral("workspaceTab:tab.journals"));
    ASSERT_TRUE(appRow && tabRow);
    EXPECT_EQ(appRow->height(), 24);
    EXPECT_EQ(tabRow->height(), 29);
    EXPECT_EQ(QmlHarness::findIn(tabRow, QStringLiteral("tabIcon"))->width(), 24);
    EXPECT_EQ(QmlHarness::findIn(tabRow, QStringLiteral("tabIcon"))->height(), 24);
    EXPECT_NE(shown(QStringLiteral("moreTabs")), nullptr);

    click(shown(QStringLiteral("moreTabs")));
    ASSERT_TRUE(waitUntil([&] { return f.model->showsAllWorkspaceTabs(); }, kWaitMs));
    panelPicture(QStringLiteral("workspaces-details-all-tabs"));

    click(appRow);
    ASSERT_TRUE(waitUntil([&] { return f.kind() == LeftPanelDisplay::Kind::workspaceApp; }, kWaitMs));
    panelPicture(QStringLiteral("workspaces-app-level"));
}

TEST_P(WorkspacePanelX11, EveryWizardStepAndANameTypedIntoItsField)
{
    f.model->toggleNewWorkspacePill();
    panelPicture(QStringLiteral("workspaces-pill"));
    click(shown(QStringLiteral("newWorkspacePill")));
    ASSERT_TRUE(waitUntil([&] { return f.model->creation().has_value(); }, kWaitMs));
    panelPicture(QStringLiteral("wizard-start"));

    // The name, typed into the real field.
    click(shown(QStringLiteral("draftNamePencil")));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* field = shown(QStringLiteral("draftNameField"));
        return field && field->hasActiveFocus() && probe.inputFocus() == windowID();
    }, kWaitMs));
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "20", "Deep Focus"});
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* field = shown(QStringLiteral("draftNameField"));
        return field && field->property("text").toString() == QStringLiteral("Deep Focus");
    }, kWaitMs));
    panelPicture(QStringLiteral("wizard-name"));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return f.model->creation()->name == QStringLiteral("Deep Focus"); }, kWaitMs));

    click(shown(QStringLiteral("useCurrentSetup")));
    ASSERT_TRUE(waitUntil([&] { return f.steps().last() == Step::currentSetup; }, kWaitMs));
    click(QmlHarness::findIn(shown(QStringLiteral("candidateApp:app:browser")), QStringLiteral("checkBox")));
    ASSERT_TRUE(waitUntil([&] { return f.model->creation()->tabIDs.size() == 4; }, kWaitMs));
    panelPicture(QStringLiteral("wizard-current-setup"));
    settle();
    EXPECT_EQ(shown(QStringLiteral("candidateApp:app:browser"))->height(), 24);

    click(shown(QStringLiteral("creationBack")));
    ASSERT_TRUE(waitUntil([&] { return f.steps().last() == Step::start; }, kWaitMs));
    click(shown(QStringLiteral("chooseItems")));
    ASSERT_TRUE(waitUntil([&] { return f.steps().last() == Step::chooseItems; }, kWaitMs));
    click(QmlHarness::findIn(shown(QStringLiteral("candidateApp:app:editor")), QStringLiteral("checkBox")));
    ASSERT_TRUE(waitUntil([&] { return f.model->creation()->appIDs.size() == 2; }, kWaitMs));
    panelPicture(QStringLiteral("wizard-choose-items"));
    settle();
    QQuickItem* tabRow = shown(QStringLiteral("candidateTab:tab.board"));
    ASSERT_NE(tabRow, nullptr);
    EXPECT_EQ(tabRow->height(), 29);

    click(shown(QStringLiteral("review")));
    ASSERT_TRUE(waitUntil([&] { return f.steps().last() == Step::review; }, kWaitMs));
    panelPicture(QStringLiteral("wizard-review"));

    click(shown(QStringLiteral("createWorkspace")));
    ASSERT_TRUE(waitUntil([&] { return f.kind() == LeftPanelDisplay::Kind::workspaceDetails; }, kWaitMs));
    EXPECT_EQ(f.library->content().workspaces.last().name, QStringLiteral("Deep Focus"));
    panelPicture(QStringLiteral("wizard-created"));
}

TEST_P(WorkspacePanelX11, TheLibraryWindowsSheetAndTheRenamePrompt)
{
    QQuickWindow library;
    library.setTitle(QStringLiteral("Library"));
    forceDarkAppearance(library);
    library.setColor(QColor(30, 30, 32));
    library.resize(840, 795);
    library.show();
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(std::uint32_t(library.winId())); }, kWaitMs));

    auto alerts = std::make_shared<QmlWorkspaceAlerts>(f.engine);
    WorkspaceRemovalPrompt prompt(*f.library, [] { return true; }, alerts);
    prompt.window = &library;
    f.library->toggleWorkspace(QStringLiteral("research"));
    f.library->beginEditing(QStringLiteral("research"));
    std::optional<WorkspaceRemovalPrompt::Outcome> outcome;
    prompt.requestRemoval(WorkspaceEditItem::tab(QStringLiteral("tab.journals")),
                          [&](WorkspaceRemovalPrompt::Outcome given) { outcome = given; });
    QQuickWindow* sheet = alerts->currentWindow();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return probe.isViewable(std::uint32_t(sheet->winId())); }, kWaitMs));
    EXPECT_EQ(sheet->transientParent(), &library);
    EXPECT_EQ(sheet->modality(), Qt::WindowModal);
    waitUntil([] { return false; }, 200);
    const QImage sheetImage = picture(std::uint32_t(sheet->winId()), QStringLiteral("library-item-removal-sheet"));
    EXPECT_FALSE(sheetImage.isNull());
    // Escape answers Cancel.
    sheet->requestActivate();
    ASSERT_TRUE(waitUntil([&] { return probe.inputFocus() == std::uint32_t(sheet->winId()); }, kWaitMs));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, kWaitMs));
    EXPECT_EQ(*outcome, WorkspaceRemovalPrompt::Outcome::cancelled);
    EXPECT_EQ(f.library->draft()->details.tabs.size(), 5);

    std::optional<std::optional<QString>> renamed;
    [](std::shared_ptr<QmlWorkspaceAlerts> presenter, std::optional<std::optional<QString>>& result) -> QCoro::Task<> {
        auto asked = promptWorkspaceRename(presenter, QStringLiteral("Research"));
        result = co_await asked;
    }(alerts, renamed);
    QQuickWindow* rename = alerts->currentWindow();
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->modality(), Qt::ApplicationModal);
    ASSERT_TRUE(waitUntil([&] { return probe.inputFocus() == std::uint32_t(rename->winId()); }, kWaitMs))
        << "the prompt is activated";
    xdotool({"type", "--delay", "20", "Reading"});
    waitUntil([] { return false; }, 200);
    picture(std::uint32_t(rename->winId()), QStringLiteral("library-rename-prompt"));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return renamed.has_value(); }, kWaitMs));
    EXPECT_EQ(*renamed, QStringLiteral("Reading"));
}

INSTANTIATE_TEST_SUITE_P(Desktop, WorkspacePanelX11, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "dark" : "light"; });

} // namespace
