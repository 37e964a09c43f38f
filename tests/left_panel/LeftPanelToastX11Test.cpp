#include "LeftPanelTestSupport.h"

#include "left_panel/LeftPanelToastController.h"
#include "left_panel/SaveErrorReporter.h"
#include "panels/LeftPanelToastWindow.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelMorph.h"
#include "panels/PanelPresentation.h"
#include "platform/x11/X11WindowShaper.h"
#include "ui/UiModule.h"

#include "support/TestEnvironment.h"
#include "support/X11Probe.h"
#include "support/XvfbSession.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

void clickAt(const QPoint& point)
{
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
             QStringLiteral("1")});
}

// The real left panel with the real toast beside it over a client of another program that
// counts the presses reaching it; `showUndo` opens the panel with an unpin waiting for undo.
struct ToastBesidePanel : ::testing::Test {
    X11Probe probe {x11Session().display()};
    QQmlEngine engine;
    PanelPresentation presentation;
    std::unique_ptr<SidePanelController> panel;
    ModelFixture f;
    PanelErrorPreviewModel errors;
    std::unique_ptr<LeftPanelToastController> toast;
    std::unique_ptr<OtherClientWindow> client;
    std::uint32_t toastID = 0;

    void SetUp() override
    {
        ASSERT_TRUE(probe.isConnected());
        ui::prepareEngine(engine);
        registerPanelQmlTypes();
        panel = std::make_unique<SidePanelController>(PanelSide::left, true, &presentation, &engine, QUrl(),
                                                      SidePanelController::kLeftSize);
        const auto shaping = std::make_shared<X11WindowShaper>();
        panel->setWindowShaping(shaping);
        auto window = std::make_unique<LeftPanelToastWindow>();
        window->setWindowShaping(shaping);
        toast = std::make_unique<LeftPanelToastController>(f.model.get(), &errors, [] { return 600.0; },
                                                           [] { return true; }, std::move(window));
        ASSERT_EQ(toast->window()->content().load(engine, {LeftPanelToastController::viewUrl(), {{"toast", toast.get()}}}),
                  std::nullopt);
        toast->attach(panel.get());
        toastID = static_cast<std::uint32_t>(toast->window()->winId());
        client = std::make_unique<OtherClientWindow>(probe, QRect(0, 0, 1400, 1080), "client-beneath",
                                                     OtherClientWindow::Kind::overrideRedirect);
        ASSERT_TRUE(waitUntil([&] { return probe.isViewable(client->id); }));
    }

    void TearDown() override
    {
        if (panel) {
            panel->hideImmediately();
        }
    }

    // Opens the panel with `title` unpinned and answers the toast's settled rectangle (root
    // coordinates) once its undo card takes the pointer.
    QRect showUndo(const QString& title)
    {
        f.library->pinned = {pinnedApp("writer", title)};
        f.library->unpin("app:writer");
        panel->showImmediately();
        EXPECT_TRUE(waitUntil([&] { return probe.isViewable(toastID); })) << "on screen once the panel has opened";
        EXPECT_TRUE(waitUntil([&] { return toast->property("kind").toString() == "undo"; }));
        // Once the panel's outline has settled.
        QRect settled;
        EXPECT_TRUE(waitUntil([&] {
            const QRect now = probe.rootGeometry(toastID);
            const bool same = now == settled;
            settled = now;
            waitUntil([] { return false; }, 150);
            return same;
        }));
        EXPECT_TRUE(waitUntil([&] { return probe.inputShape(toastID).boundingRect() == QRect(0, 0, 266, 71); }))
            << "the undo card leaves the window's bottom 13 points to the windows below";
        return settled;
    }

    // The Undo button's centre in root coordinates.
    QQuickItem* undoButton() const
    {
        return toast->window()->content().item()->findChild<QQuickItem*>(QStringLiteral("toastAction"));
    }
    QPoint centreOf(const QQuickItem& item, const QRect& card) const
    {
        return card.topLeft() + item.mapToScene(QPointF(item.width() / 2, item.height() / 2)).toPoint();
    }
};

TEST_F(ToastBesidePanel, BesideTheRealPanelTheCardTakesClicksAndUndoReachesTheLibrary)
{
    const QRect card = showUndo("A document editor with a rather long title that cannot fit");
    if (HasFatalFailure() || HasFailure()) {
        return;
    }

    // 16 points in from the panel's left edge, 68 points under the outline's bottom.
    const QRect panelRect = probe.rootGeometry(static_cast<std::uint32_t>(panel->panel()->winId()));
    EXPECT_EQ(card.left(), panelRect.left() + 16);
    EXPECT_EQ(card.size(), QSize(266, 100));
    const auto anchor = toast->placement()->anchor();
    ASSERT_TRUE(anchor);
    const auto expected = CompanionPlacement::toastFrame(*anchor, 600, PanelSide::left);
    ASSERT_TRUE(expected);
    EXPECT_EQ(QRectF(card), screen_space::toQt(*expected, screen_space::primaryGeometry()))
        << "68 points under the drawn outline, inside the screen";

    clickAt(card.topLeft() + QPoint(133, 78));
    EXPECT_TRUE(waitUntil([&] { return client->buttonPresses() == 1; }, 3000)) << "a click beside the card goes below";

    waitUntil([] { return false; }, 300);
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.copy(card.adjusted(-40, -40, 40, 40)).save(folder + QStringLiteral("/left-toast-unpin.png")));

    QQuickItem* action = undoButton();
    ASSERT_NE(action, nullptr);
    clickAt(centreOf(*action, card));
    EXPECT_TRUE(waitUntil([&] { return f.library->unpins.isEmpty(); }, 3000)) << "Undo reaches the library";

    // The offer of the last session takes the whole card.
    f.model->setSessionOffer(LeftPanelSessionOffer {3, 12});
    ASSERT_TRUE(waitUntil([&] { return probe.inputShape(toastID).boundingRect() == QRect(0, 0, 266, 84); }));
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).copy(card.adjusted(-40, -40, 40, 40)).save(
        folder + QStringLiteral("/left-toast-session-offer.png")));
    f.model->setSessionOffer(std::nullopt);
    errors.setLeftContent(PanelErrorAlertContent {"Calendar could not be read.", PanelErrorDestination::calendar});
    ASSERT_TRUE(waitUntil([&] { return toast->property("kind").toString() == "error"; }));
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).copy(card.adjusted(-40, -40, 40, 40)).save(
        folder + QStringLiteral("/left-toast-error.png")));

    panel->hideImmediately();
    EXPECT_TRUE(waitUntil([&] { return !probe.isViewable(toastID); })) << "gone at hidden";
    EXPECT_FALSE(toast->currentKind());
}

TEST_F(ToastBesidePanel, APressBegunOnTheCardAndDraggedOffDoesNothing)
{
    const QRect card = showUndo("Writer");
    if (HasFatalFailure() || HasFailure()) {
        return;
    }
    QQuickItem* action = undoButton();
    ASSERT_NE(action, nullptr);
    const QPoint onUndo = centreOf(*action, card);
    xdotool({QStringLiteral("mousemove"), QString::number(onUndo.x()), QString::number(onUndo.y()),
             QStringLiteral("mousedown"), QStringLiteral("1")});
    ASSERT_TRUE(waitUntil([&] { return action->property("pressed").toBool(); })) << "the press lands on Undo";

    // Off the card, over the client below: the toast keeps the pointer while the button is held.
    const QPoint off = card.bottomRight() + QPoint(120, 60);
    xdotool({QStringLiteral("mousemove"), QString::number(off.x()), QString::number(off.y())});
    EXPECT_TRUE(waitUntil([&] { return !action->property("pressed").toBool(); }))
        << "the drag off the card reaches the toast, not the window below";
    EXPECT_FALSE(probe.pointerIsFree()) << "the press holds the pointer";
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(waitUntil([&] { return probe.pointerIsFree(); }));

    EXPECT_EQ(f.library->unpins.size(), 1) << "released off the card: no undo";
    EXPECT_EQ(toast->property("kind").toString(), "undo");
    EXPECT_TRUE(probe.isViewable(toastID));
    EXPECT_EQ(probe.inputShape(toastID).boundingRect(), QRect(0, 0, 266, 71));
    EXPECT_EQ(client->buttonPresses(), 0) << "nothing of the press went below";

    // The next click there reaches the client: nothing was left holding the pointer.
    clickAt(off);
    EXPECT_TRUE(waitUntil([&] { return client->buttonPresses() == 1; }, 3000));
    EXPECT_EQ(f.library->unpins.size(), 1);
}

// A file set aside at start-up is said on the card: what was lost and the kept file's own name,
// without its folder. Screenshots for looking at how much of it the two lines show.
TEST_F(ToastBesidePanel, ASetAsideFileIsToldOnTheCard)
{
    const QRect card = showUndo("Writer");
    if (HasFatalFailure() || HasFailure()) {
        return;
    }
    // The undo card goes first: it takes the toast before any error.
    QQuickItem* action = undoButton();
    ASSERT_NE(action, nullptr);
    clickAt(centreOf(*action, card));
    ASSERT_TRUE(waitUntil([&] { return f.library->unpins.isEmpty(); }, 3000));
    const struct {
        const char* shot;
        SavedData data;
        SetAsideFile file;
    } rows[] = {
        {"settings",
         SavedData::settings,
         {"/home/someone/.config/brenlux/defaults.json.unreadable-20261218T104500", 14, 2}},
        {"pins",
         SavedData::pins,
         {"/home/someone/.local/share/Brenlux/Brenlux.sqlite.damaged-1766052000", 101, 217, true}},
        {"activity",
         SavedData::activity,
         {"/home/someone/.local/share/Brenlux/Activity.sqlite.damaged-1766052000", 1000, std::nullopt}},
    };
    const QString folder = qEnvironmentVariable("BRENLUX_BUILD_DIR", QDir::tempPath()) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shot);
        SaveErrorReporter reporter;
        reporter.damaged(row.data, row.file);
        errors.setLeftContent(std::nullopt);
        reporter.attach(&errors);
        ASSERT_TRUE(waitUntil([&] { return toast->property("kind").toString() == "error"; }));
        QQuickItem* message = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            message = toast->window()->content().item()->findChild<QQuickItem*>(QStringLiteral("errorCardMessage"));
            return message != nullptr && message->property("text").toString() == errors.leftContent()->message;
        }));
        waitUntil([] { return false; }, 300);
        EXPECT_TRUE(message->property("text").toString().contains(QFileInfo(row.file.keptAs).fileName().first(7)));
        EXPECT_TRUE(QGuiApplication::primaryScreen()
                        ->grabWindow(0)
                        .copy(card.adjusted(-40, -40, 40, 40))
                        .save(folder + QStringLiteral("/left-toast-set-aside-%1.png").arg(QLatin1String(row.shot))));
    }
}

} // namespace
} // namespace brenlux::test
