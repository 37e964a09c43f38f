#include "panels/PanelContent.h"
#include "panels/PanelMorph.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"

#include "support/TestEnvironment.h"
#include "support/KitEngine.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

// Stands in for a panel model: one observable text.
class FakeGreeting final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)

public:
    QString title() const { return m_title; }
    void setTitle(const QString& title)
    {
        m_title = title;
        emit titleChanged();
    }

signals:
    void titleChanged();

private:
    QString m_title = QStringLiteral("Hello from the model");
};

QUrl modelContent()
{
    return QUrl::fromLocalFile(brenlux::test::sourceDir() + QStringLiteral("/tests/panels/fixtures/ModelContent.qml"));
}

class PanelContentTest : public ::testing::Test {
protected:
    std::unique_ptr<SidePanelController> makePanel(const PanelContent& content)
    {
        return std::make_unique<SidePanelController>(PanelSide::left, true, &presentation, &engine, content,
                                                     SidePanelController::kLeftSize);
    }

    test::KitEngine engine;
    PanelPresentation presentation;
    FakeGreeting greeting;
};

TEST_F(PanelContentTest, TheContentReadsTheModelHandedInAndItsPanelsMorph)
{
    auto panel = makePanel({modelContent(), {{QStringLiteral("greeting"), &greeting}}});
    EXPECT_TRUE(panel->contentError().isEmpty()) << qPrintable(panel->contentError());
    QQuickItem* content = panel->contentItem();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->property("shownText").toString(), "Hello from the model");

    greeting.setTitle(QStringLiteral("Changed"));
    EXPECT_EQ(content->property("shownText").toString(), "Changed") << "the view follows the live model";

    presentation.snapTo(0.5);
    EXPECT_EQ(content->property("morphProgress").toDouble(), 0.5);
    presentation.snapTo(1);
    EXPECT_EQ(content->property("morphProgress").toDouble(), 1.0);
}

TEST_F(PanelContentTest, ContentThatCannotBeMadeIsReportedAndThePanelKeepsItsSurface)
{
    struct Case {
        const char* name;
        PanelContent content;
        const char* errorMentions;
    };
    const QString missingFile = brenlux::test::sourceDir() + QStringLiteral("/tests/panels/fixtures/NoSuchContent.qml");
    const std::vector<Case> cases {
        {"required property without a model", {modelContent(), {}}, "Required property greeting was not initialized"},
        {"model under a misspelt name", {modelContent(), {{QStringLiteral("greting"), &greeting}}}, "greting"},
        {"a model too many", {modelContent(), {{QStringLiteral("greeting"), &greeting}, {QStringLiteral("extra"), &greeting}}},
         "extra"},
        {"no object for the model", {modelContent(), {{QStringLiteral("greeting"), nullptr}}}, "greeting"},
        {"a file that does not exist", {QUrl::fromLocalFile(missingFile), {}}, "NoSuchContent.qml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = makePanel(c.content);
        EXPECT_TRUE(panel->contentError().contains(QLatin1String(c.errorMentions))) << qPrintable(panel->contentError());
        ASSERT_NE(panel->contentItem(), nullptr) << "the empty surface stands in";
        EXPECT_FALSE(panel->contentItem()->property("shownText").isValid());
        EXPECT_EQ(panel->contentItem()->property("side").toInt(), 0);

        // Handing in the missing model afterwards works and clears the error.
        EXPECT_EQ(panel->setContent({modelContent(), {{QStringLiteral("greeting"), &greeting}}}), std::nullopt);
        EXPECT_TRUE(panel->contentError().isEmpty());
        EXPECT_EQ(panel->contentItem()->property("shownText").toString(), greeting.title());
    }
}

TEST_F(PanelContentTest, ReplacedContentIsDeleted)
{
    auto panel = makePanel({modelContent(), {{QStringLiteral("greeting"), &greeting}}});
    QPointer<QQuickItem> first = panel->contentItem();
    ASSERT_TRUE(first);
    panel->setContent(QUrl());
    EXPECT_FALSE(first) << "the earlier content is gone";
    ASSERT_NE(panel->contentItem(), nullptr);
    EXPECT_FALSE(panel->contentItem()->property("shownText").isValid());
}

// A panel that most runs never show makes its views when it is first shown, not at start.
TEST_F(PanelContentTest, ContentMadeWhenFirstShownWaitsForTheFirstShow)
{
    PanelContent content {modelContent(), {{QStringLiteral("greeting"), &greeting}}};
    content.madeWhenFirstShown = true;
    auto panel = makePanel(content);
    EXPECT_EQ(panel->contentItem(), nullptr) << "nothing is made before the panel shows";
    EXPECT_TRUE(panel->contentError().isEmpty());

    panel->showImmediately();
    ASSERT_TRUE(panel->isVisible());
    QPointer<QQuickItem> made = panel->contentItem();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->property("shownText").toString(), "Hello from the model");

    panel->hideImmediately();
    panel->showImmediately();
    EXPECT_EQ(panel->contentItem(), made.data()) << "made once, kept across hiding";
}

// The first opening would otherwise lay out, load and draw every view for the first time: it is
// done once off screen beforehand, while the panel has never been shown.
TEST_F(PanelContentTest, TheFirstShowIsPreparedOffScreenOnlyBeforeIt)
{
    auto panel = makePanel({modelContent(), {{QStringLiteral("greeting"), &greeting}}});
    int frames = 0;
    QObject::connect(panel->panel(), &QQuickWindow::afterRendering, panel->panel(), [&] { ++frames; });
    ASSERT_EQ(frames, 0);

    panel->prepareFirstShow();
    EXPECT_EQ(frames, 1) << "drawn once";
    EXPECT_FALSE(panel->isVisible()) << "off screen";
    EXPECT_FALSE(panel->hasBeenShown());

    panel->showImmediately();
    EXPECT_TRUE(panel->hasBeenShown());
    panel->hideImmediately();
    const int afterShowing = frames;
    panel->prepareFirstShow();
    EXPECT_EQ(frames, afterShowing) << "nothing to prepare once it has been shown";

    auto empty = makePanel(QUrl());
    int emptyFrames = 0;
    QObject::connect(empty->panel(), &QQuickWindow::afterRendering, empty->panel(), [&] { ++emptyFrames; });
    empty->prepareFirstShow();
    EXPECT_EQ(emptyFrames, 1) << "the bare surface is drawn too";
}

TEST(PanelMorphEnvironment, ViewsFollowAPresentationGivenToTheirWindowLater)
{
    test::KitEngine engine;
    QQuickWindow window;
    FakeGreeting greeting;
    PanelContentHost host(&window);
    ASSERT_EQ(host.load(engine, {modelContent(), {{QStringLiteral("greeting"), &greeting}}}), std::nullopt);
    QQuickItem* content = host.item();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->property("morphProgress").toDouble(), 1.0) << "outside a panel: fully open";

    PanelPresentation presentation;
    presentation.snapTo(0.25);
    PanelMorphAttached::setPresentation(&window, &presentation);
    EXPECT_EQ(content->property("morphProgress").toDouble(), 0.25);
    PanelMorphAttached::setPresentation(&window, nullptr);
    EXPECT_EQ(content->property("morphProgress").toDouble(), 1.0);
}

} // namespace

#include "PanelContentTest.moc"
