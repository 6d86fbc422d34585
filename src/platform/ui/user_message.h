#pragma once
#include <QString>

#include <functional>

class QWidget;

// How a window of the platform tells the user something or asks him. The
// program puts its own message box behind these at start; until then (and
// in a program that never does) a plain system box answers.
namespace userMessage {

// The answers to a question of three: the first and second captions as
// given, then 取消 (also Escape and closing the box).
enum class Choice { First, Second, Cancel };

struct Boxes {
    // One button; returns when the box has closed.
    std::function<void(const QString &text)> tell;
    // 是 and 否; `safeIsNo`: Enter answers 否 (a step that throws work away).
    std::function<bool(const QString &text, bool safeIsNo)> ask;
    std::function<Choice(const QString &text, const QString &first, const QString &second)> choose;
};

// Empty members keep the plain box for that kind of message.
void install(Boxes boxes);

// `title` heads the plain box only; the program's own box has its own.
void tell(QWidget *parent, const QString &title, const QString &text);
bool ask(QWidget *parent, const QString &title, const QString &text, bool safeIsNo = false);
Choice choose(QWidget *parent, const QString &title, const QString &text, const QString &first,
              const QString &second);

} // namespace userMessage
