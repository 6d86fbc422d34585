#pragma once
#include <QString>

// Texts typed into the lists' filter boxes (the report window, the change
// log). The boxes take no more than this, and the statements refuse a
// longer one in words: the engine would refuse its pattern in English.
namespace filterText {

// Characters (UTF-16 units, as a line edit counts them). No real condition
// comes near it; as a pattern it stays far below the engine's 50,000 bytes.
constexpr int longest = 1000;

// Throws DbError naming the condition when the text is longer than that.
void checkLength(const QString &caption, const QString &text);

} // namespace filterText
