#include "core/FoldForSearch.h"

#include <gtest/gtest.h>

using namespace brenlux;

TEST(FoldForSearch, CaseAndDiacriticsFoldBothWays)
{
    const struct {
        const char* text;
        const char* query;
        bool found;
    } cases[] = {
        {"Café Noir", "CAFE", true},      // capitals without accents find accented lower case
        {"Cafe Noir", "café", true},      // an accented query finds the plain letter
        {"Straße", "STRASSE", true},      // full folding of sharp s
        {"STRASSE", "straße", true},
        {"Ærø", "ærø", true},             // letters without a decomposition only fold case
        {"Ærø", "aero", false},
        {"ﬁle", "FILE", true},            // a ligature folds to its letters
        {"İstanbul", "istanbul", true},   // dotted capital I loses its dot
        {"Ångström", "angstrom", true},
        {"Résumé", "resume", true},
        {"Firefox", "fox", true},
        {"Firefox", "chrome", false},
        {"anything", "", true},           // a blank query is in every text
        {"", "", true},
        {"", "a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(containsFolded(QString::fromUtf8(c.text), QString::fromUtf8(c.query)), c.found)
            << c.text << " / " << c.query;
    }
}

TEST(FoldForSearch, FoldedForms)
{
    EXPECT_EQ(foldForSearch(QStringLiteral("Straße")), QStringLiteral("strasse"));
    EXPECT_EQ(foldForSearch(QString::fromUtf8("ẞ")), QStringLiteral("ss"));
    EXPECT_EQ(foldForSearch(QString::fromUtf8("Ünïcödé")), QStringLiteral("unicode"));
    EXPECT_EQ(foldForSearch(QString()), QString());
    EXPECT_EQ(foldForSearch(QStringLiteral("  ")), QStringLiteral("  "));
}

// Every ASCII character folds alike on its own (the quick way for ASCII texts) and beside a
// letter that takes the full way.
TEST(FoldForSearch, AsciiFoldsAsInTheFullWay)
{
    for (char16_t c = 0; c < 0x80; ++c) {
        const QString ascii(QChar {c});
        EXPECT_EQ(foldForSearch(ascii) + QStringLiteral("e"), foldForSearch(ascii + QString::fromUtf8("é")))
            << int(c);
    }
}
