#pragma once
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QSize>

// The picture buttons of the main window's navigation strip: one per page,
// laid side by side from the strip's left end.
namespace nav {

constexpr int pageCount = 6;
// Six side by side end just before the clock at the strip's right.
constexpr QSize pictureSize{125, 56};
// Where the first picture goes; the next ones follow one width apart.
constexpr QPoint firstPicture{30, 42};

// The button slot under a press at this x (0..5), or -1 between and beside
// the slots. Each slot leaves its two edge columns unclickable.
int slotAt(int x);
// Where a press chooses slot 0..5: its columns as slotAt finds them, on
// the rows 51 to 99 of the window.
QRect slotArea(int slot);

// The caption of page 0..5, as its picture shows it.
QString caption(int page);

// The 125 x 56 picture of page 0..5, in its normal or selected look,
// freshly painted: the window keeps the twelve it shows.
QPixmap picture(int page, bool selected);

} // namespace nav
