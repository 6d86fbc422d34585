#pragma once
#include <QString>
#include <QStringList>

class QFontMetrics;

// Breaks a text into lines no wider than `width` as a Chinese reader
// expects them: the fewest lines, as even as they can be (no line left
// with a lone "吗？"), preferably after a clause's punctuation. No line
// starts with closing punctuation or ends with an opening quote or
// bracket; a Latin word, a number or a date stays whole, and a path
// within it breaks only after a separator. Only a word wider than the
// whole line is broken inside. "\n" starts a new paragraph; spaces at a
// break are dropped, every other character is kept.
QStringList balancedLines(const QString &text, const QFontMetrics &metrics, int width);

// The lines of balancedLines joined with "\n".
QString balancedText(const QString &text, const QFontMetrics &metrics, int width);
