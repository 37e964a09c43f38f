#pragma once

#include <QString>

namespace brenlux {

// The form in which texts are compared by search: decomposed (NFD), nonspacing marks dropped and
// fully case folded ("Straße" and "STRASSE" both become "strasse"), without any locale. A text
// contains a query, insensitive to case and diacritics, when the folded text contains the folded
// query as a plain substring.
QString foldForSearch(const QString& text);

// Whether `text` contains `query`, both folded; an empty query is contained in every text.
bool containsFolded(const QString& text, const QString& query);

} // namespace brenlux
