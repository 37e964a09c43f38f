#include "left_panel/SaveErrorReporter.h"

#include <gtest/gtest.h>

using namespace brenlux;

namespace {

// The card names what fails, each kind once in a fixed order, then the cause as a sentence; when
// every kind fails it says so in a few words, so that the cause still fits the card.
TEST(SaveErrorReporter, TheMessageNamesWhatFailsAndTheCause)
{
    using D = SavedData;
    const struct {
        QList<SavedData> data;
        const char* cause;
        const char* message;
    } rows[] = {
        {{D::pins}, "read-only file system", "Brenlux can't save your pins. Read-only file system."},
        {{D::recents, D::pins, D::workspaces, D::pins}, "Disk full.",
         "Brenlux can't save your pins, workspaces and recents. Disk full."},
        {{D::settings, D::pins, D::workspaces, D::recents}, "",
         "Brenlux can't save your settings, pins, workspaces and recents."},
        {{D::activity, D::recents, D::workspaces, D::pins, D::settings}, "Read-only file system",
         "Brenlux can't save any of your data. Read-only file system."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SaveErrorReporter::message(row.data, QString::fromUtf8(row.cause)).toStdString(), row.message);
    }
}

} // namespace
