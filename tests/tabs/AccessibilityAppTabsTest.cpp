#include "FakeAccessibleTree.h"

#include "core/SerialQueue.h"
#include "support/AwaitTask.h"
#include "tabs/AccessibilityAppTabs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>

#include <gtest/gtest.h>

using namespace brenlux;
using brenlux::test::awaitTask;
using brenlux::test::FakeAccessibleTree;

namespace {

using Role = AccessibleRole;

// "window.index title" for each tab the walk finds.
QStringList described(const QList<AccessibilityAppTabs::WalkedTab>& tabs)
{
    QStringList lines;
    for (const auto& tab : tabs) {
        lines << QStringLiteral("%1.%2 %3").arg(tab.window).arg(tab.index).arg(tab.title);
    }
    return lines;
}

// A chain of `levels` plain elements below `parent`; answers the last one.
QString chain(FakeAccessibleTree& tree, QString parent, int levels)
{
    for (int i = 0; i < levels; ++i) {
        parent = tree.add(parent, Role::other);
    }
    return parent;
}

TEST(AccessibilityAppTabsWalk, FindsTabsAsTheTreeShowsThem)
{
    struct Case {
        const char* name;
        std::function<void(FakeAccessibleTree&, const QString& app)> build;
        QStringList expected;
    };
    const std::vector<Case> cases {
        {"a window that is itself a tab list",
         [](FakeAccessibleTree& t, const QString& app) {
             const QString window = t.add(app, Role::tabList);
             t.tab(window, "A");
             t.tab(window, "B");
         },
         {"1.1 A", "1.2 B"}},
        {"a tab list inside a tab list is not found apart",
         [](FakeAccessibleTree& t, const QString& app) {
             const QString list = t.add(t.add(app, Role::other), Role::tabList);
             t.tab(list, "A");
             const QString inner = t.add(t.tab(list, "B"), Role::tabList);
             t.tab(inner, "X");
         },
         {"1.1 A", "1.2 B"}},
        {"two lists number on; the next window starts at 1",
         [](FakeAccessibleTree& t, const QString& app) {
             const QString window = t.add(app, Role::other);
             const QString first = t.add(t.add(window, Role::other), Role::tabList);
             t.tab(first, "A");
             t.tab(first, "B");
             const QString second = t.add(window, Role::tabList);
             t.tab(second, "C");
             const QString next = t.add(t.add(app, Role::other), Role::tabList);
             t.tab(next, "D");
         },
         {"1.1 A", "1.2 B", "1.3 C", "2.1 D"}},
        {"titles: blank name takes the description, then a child's, else skipped",
         [](FakeAccessibleTree& t, const QString& app) {
             const QString list = t.add(t.add(app, Role::other), Role::tabList);
             t.add(list, Role::other, "  ", true, "Described");
             const QString untitled = t.add(list, Role::other, QString(), true);
             t.add(t.add(untitled, Role::other), Role::other, "From child");
             const QString blank = t.add(list, Role::other, " ", true, "\t");
             t.add(chain(t, blank, 7), Role::other, "Too deep"); // at level 8
             const QString deep = t.add(list, Role::other, QString(), true);
             t.add(chain(t, deep, 6), Role::other, "Deep enough"); // at level 7
         },
         {"1.1 Described", "1.2 From child", "1.3 Deep enough"}},
        {"buttons are skipped; other roles with a title and a press are tabs",
         [](FakeAccessibleTree& t, const QString& app) {
             const QString list = t.add(t.add(app, Role::other), Role::tabList);
             t.add(list, Role::button, "New tab", true);
             t.tab(list, "A");
             t.add(list, Role::tabList, "Inner list", true);
             t.add(list, Role::other, "No press");
             const QString pressInChild = t.add(list, Role::other, "B");
             t.add(t.add(pressInChild, Role::other), Role::other, QString(), true);
         },
         {"1.1 A", "1.2 Inner list", "1.3 B"}},
        {"the search stops 14 levels below a window",
         [](FakeAccessibleTree& t, const QString& app) {
             const QString window = t.add(app, Role::other);
             t.tab(t.add(chain(t, window, 13), Role::tabList), "At 14");
             t.tab(t.add(chain(t, window, 14), Role::tabList), "At 15");
         },
         {"1.1 At 14"}},
        {"the search looks at 3999 elements per window",
         [](FakeAccessibleTree& t, const QString& app) {
             const QString window = t.add(app, Role::other);
             for (int i = 0; i < 3998; ++i) {
                 t.add(window, Role::other);
             }
             t.tab(t.add(window, Role::tabList), "Element 3999");
             t.tab(t.add(window, Role::tabList), "Element 4000");
             t.tab(t.add(t.add(app, Role::other), Role::tabList), "Next window");
         },
         {"1.1 Element 3999", "2.1 Next window"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAccessibleTree tree;
        const QString app = tree.add({}, Role::other);
        c.build(tree, app);
        EXPECT_EQ(described(AccessibilityAppTabs::walk(tree, FakeAccessibleTree::element(app))), c.expected);
    }
}

TEST(AccessibilityAppTabsWalk, PressesTheFirstElementThatOffersIt)
{
    FakeAccessibleTree tree;
    const QString app = tree.add({}, Role::other);
    const QString list = tree.add(tree.add(app, Role::other), Role::tabList);
    const QString tab = tree.add(list, Role::other, "A");
    tree.add(tab, Role::other, "label");
    const QString pressable = tree.add(tree.add(tab, Role::other), Role::other, QString(), true);
    tree.add(tab, Role::other, QString(), true);

    const auto tabs = AccessibilityAppTabs::walk(tree, FakeAccessibleTree::element(app));
    ASSERT_EQ(tabs.size(), 1);
    EXPECT_EQ(tabs.front().target, FakeAccessibleTree::element(pressable));
}

class AccessibilityAppTabsTest : public ::testing::Test {
protected:
    static constexpr qint32 kPid = 4242;

    AccessibilityAppTabsTest()
    {
        app = tree->add({}, Role::other);
        list = tree->add(tree->add(app, Role::other), Role::tabList);
        tree->tab(list, "Inbox");
        tree->tab(list, "Design");
        tree->setApplication(kPid, app);
    }

    std::unique_ptr<AccessibilityAppTabs> reader(AccessibilityTabTimings timings = {std::chrono::milliseconds(2000),
                                                                                    std::chrono::milliseconds(5)})
    {
        return std::make_unique<AccessibilityAppTabs>(
            tree, queue, [this] { return trusted.load(); },
            [](const QString& id) { return id == QLatin1String("chat-app") || id == QLatin1String("chromium"); },
            [this](const QString& id, std::optional<ProcessIdentity> instance) -> std::optional<ProcessIdentity> {
                asked.append(instance);
                if (id != QLatin1String("chat-app") || !running) {
                    return std::nullopt;
                }
                return instance.value_or(ProcessIdentity {kPid, 100, 0});
            },
            [this](const QString& id, std::optional<ProcessIdentity> instance) { activated.append({id, instance}); },
            timings);
    }

    std::shared_ptr<FakeAccessibleTree> tree = std::make_shared<FakeAccessibleTree>();
    SerialQueue queue {QStringLiteral("test.app-tabs")};
    QString app;
    QString list;
    std::atomic<bool> trusted {true};
    bool running = true;
    QList<std::optional<ProcessIdentity>> asked;
    QList<QPair<QString, std::optional<ProcessIdentity>>> activated;
};

TEST_F(AccessibilityAppTabsTest, ReadsNumberedTabsWithoutAddresses)
{
    auto tabs = reader();
    const ProcessIdentity instance {kPid, 100, 5};
    const auto result = awaitTask(tabs->read("chat-app", instance));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->kind, BrowserReadResult::Kind::tabs);
    EXPECT_EQ(result->tabs, (QList<BrowserTab> {{"chat-app", 1, 1, "Inbox", QString(), 1},
                                               {"chat-app", 1, 2, "Design", QString(), 1}}));
    EXPECT_EQ(asked, (QList<std::optional<ProcessIdentity>> {instance}));
    EXPECT_EQ(result->tabs.front().itemID(), "browser.chat-app.1.1");
}

TEST_F(AccessibilityAppTabsTest, RefusesWithoutTrustAndFailsForAnAppThatIsGone)
{
    auto tabs = reader();
    trusted = false;
    EXPECT_EQ(awaitTask(tabs->read("chat-app", std::nullopt)), BrowserReadResult::refused());
    running = false;
    EXPECT_EQ(awaitTask(tabs->read("chat-app", std::nullopt)), BrowserReadResult::refused());
    trusted = true;
    EXPECT_EQ(awaitTask(tabs->read("chat-app", std::nullopt)), BrowserReadResult::failure(-600));
    EXPECT_EQ(tree->applicationCalls(), 0);
}

TEST_F(AccessibilityAppTabsTest, WaitsForTheTreeOnlyOnTheFirstReadOfAProcess)
{
    auto tabs = reader();
    tree->answerFromCall(3); // the tree is built while the first read looks
    const auto first = awaitTask(tabs->read("chat-app", std::nullopt));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, BrowserReadResult::Kind::tabs);
    EXPECT_EQ(tree->applicationCalls(), 3);

    tree->answerFromCall(1000); // no tree: the second read looks once
    EXPECT_EQ(awaitTask(tabs->read("chat-app", std::nullopt)), BrowserReadResult::notSupported());
    EXPECT_EQ(tree->applicationCalls(), 4);

    // Another process of the same app waits again; so does the first one after the restore.
    const int before = tree->applicationCalls();
    auto quick = reader({std::chrono::milliseconds(60), std::chrono::milliseconds(5)});
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(awaitTask(quick->read("chat-app", std::nullopt)), BrowserReadResult::notSupported());
    EXPECT_GE(timer.elapsed(), 60);
    EXPECT_GT(tree->applicationCalls(), before + 1);
    const int afterWait = tree->applicationCalls();
    EXPECT_EQ(awaitTask(quick->read("chat-app", std::nullopt)), BrowserReadResult::notSupported());
    EXPECT_EQ(tree->applicationCalls(), afterWait + 1);
    quick->restoreAccessibilityFlags();
    EXPECT_EQ(awaitTask(quick->read("chat-app", std::nullopt)), BrowserReadResult::notSupported());
    EXPECT_GT(tree->applicationCalls(), afterWait + 2);
}

TEST_F(AccessibilityAppTabsTest, SelectsTabsOfTheThreeLatestReadsOnly)
{
    auto tabs = reader();
    const ProcessIdentity instance {kPid, 100, 5};
    QList<BrowserTab> design; // the second tab of each read
    for (int read = 1; read <= 4; ++read) {
        const auto result = awaitTask(tabs->read("chat-app", instance));
        ASSERT_TRUE(result);
        ASSERT_EQ(result->tabs.size(), 2);
        EXPECT_EQ(result->tabs.at(1).readID, read);
        design.append(result->tabs.at(1));
    }
    EXPECT_EQ(awaitTask(tabs->select(design.at(0), instance)), false);
    EXPECT_TRUE(activated.isEmpty());
    for (int read = 2; read <= 4; ++read) {
        EXPECT_EQ(awaitTask(tabs->select(design.at(read - 1), instance)), true) << read;
    }
    EXPECT_EQ(tree->pressed().size(), 3);
    EXPECT_EQ(activated.size(), 3);
    EXPECT_EQ(activated.front(), qMakePair(QStringLiteral("chat-app"), std::optional(instance)));

    // A tab never read, a refused press and a lost trust select nothing and activate nothing.
    BrowserTab unknown = design.at(3);
    unknown.index = 9;
    EXPECT_EQ(awaitTask(tabs->select(unknown, instance)), false);
    tree->refusePresses(true);
    EXPECT_EQ(awaitTask(tabs->select(design.at(3), instance)), false);
    tree->refusePresses(false);
    trusted = false;
    EXPECT_EQ(awaitTask(tabs->select(design.at(3), instance)), false);
    EXPECT_EQ(activated.size(), 3);
}

TEST_F(AccessibilityAppTabsTest, HandlesElectronAppsButNeverTheExtensionsBrowsers)
{
    auto tabs = reader();
    EXPECT_TRUE(tabs->handles("chat-app"));
    EXPECT_FALSE(tabs->handles("chromium")); // the extension's, even though the test says Electron
    EXPECT_FALSE(tabs->handles("editor"));
    EXPECT_FALSE(tabs->isBrowser("chat-app"));
    EXPECT_EQ(tabs->permissionMessage("chat-app", "Chat"),
              "Turn on assistive technologies in your desktop's accessibility settings to see Chat's tabs.");
}

TEST(ElectronAppTest, LooksForTheAppResourcesBesideTheExecutable)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto make = [&](const QString& relative) {
        const QString path = root.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    };
    const QString packed = make("packed/chat");
    make("packed/resources/app.asar");
    const QString unpacked = make("unpacked/notes");
    QDir().mkpath(root.filePath("unpacked/resources/app"));
    const QString launcher = make("share/editor/bin/editor");
    make("share/editor/resources/app.asar");
    const QString plain = make("plain/tool");
    const QString fileNotFolder = make("odd/tool");
    make("odd/resources/app");
    const QString linked = root.filePath("link-to-chat");
    QFile::link(packed, linked);

    struct Case {
        QString id;
        std::optional<QString> executable;
        bool electron;
    };
    const std::vector<Case> cases {
        {"packed", packed, true},         {"unpacked", unpacked, true},
        {"launcher", launcher, true},     {"linked", linked, true},
        {"plain", plain, false},          {"odd", fileNotFolder, false},
        {"gone", root.filePath("none"), false}, {"unknown", std::nullopt, false},
    };
    QHash<QString, int> calls;
    ElectronAppTest test([&](const QString& id) -> std::optional<QString> {
        ++calls[id];
        for (const Case& c : cases) {
            if (c.id == id) {
                return c.executable;
            }
        }
        return std::nullopt;
    });
    for (const Case& c : cases) {
        EXPECT_EQ(test(c.id), c.electron) << c.id.toStdString();
    }
    // Answers for a found executable are kept, false ones too.
    QFile::remove(root.filePath("packed/resources/app.asar"));
    make("plain/resources/app.asar");
    EXPECT_TRUE(test("packed"));
    EXPECT_FALSE(test("plain"));
    EXPECT_EQ(calls.value("packed"), 1);
    EXPECT_EQ(calls.value("plain"), 1);
    EXPECT_FALSE(test("unknown"));
    EXPECT_EQ(calls.value("unknown"), 2); // not found: asked again
    EXPECT_EQ(calls.value("gone"), 1);
}

} // namespace
