#pragma once
#include <QLabel>

// The caption of an input field, given the field's top and height: its
// text stands on the same baseline as the text in the field.
//
// A line edit centres its text on the height of its font and keeps that
// baseline whatever font draws the characters; a plain label centres the
// line it draws, which grows when a fallback font supplies the Chinese
// characters, and so sits lower than the field beside it. The caption
// centres as the field does. Its horizontal alignment is the label's.
class FieldCaption : public QLabel {
    Q_OBJECT
public:
    FieldCaption(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
