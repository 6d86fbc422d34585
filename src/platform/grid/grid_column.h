#pragma once
#include <QColor>
#include <QString>

// What a footer cell of a column shows, always over every stored row of
// the dataset.
struct GridFooter {
    enum class Kind { None, Text, Count, Sum };
    Kind kind = Kind::None;
    QString text;                       // for Kind::Text
    Qt::Alignment alignment = Qt::AlignLeft;
};

// A column of the grid: the field it shows and how.
struct GridColumn {
    QString field;
    QString title;     // empty: the field name
    int width = 64;
    Qt::Alignment alignment = Qt::AlignLeft;
    // "000000" (a whole number padded with zeros), a date pattern such as
    // "yy-MM-dd" or "yyyy-MM-dd", or empty (the value as the dataset gives it).
    QString displayFormat;
    GridFooter footer;
    // A hidden column takes no room on screen, on paper or in an export.
    bool visible = true;

    // What the title row shows: the title, or the field's name without one.
    const QString &caption() const { return title.isEmpty() ? field : title; }
};

// One cell about to be drawn, for the page's colour hook.
struct GridCell {
    int row = -1;         // row on show
    int column = -1;      // index into columns()
    QString displayText;  // after the display format
};

// Colours a hook gives a cell; an invalid colour keeps the grid's own.
struct CellColors {
    QColor background;
    QColor text;
};

enum class SortMarker { None, Up, Down };
