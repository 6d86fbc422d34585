#pragma once

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QWidget;

// Input controls of the edit panels, named for lookups and tests.
QLineEdit *makeEdit(const char *name, QWidget *parent);
// A list whose text may also be typed freely; typing adds no item.
QComboBox *makeTextList(const char *name, QWidget *parent);
// A date picker showing the date alone (a time of day is kept, not shown),
// with a calendar to pick from, that takes a date typed whole; it starts
// on today.
QDateTimeEdit *makeDatePicker(const char *name, QWidget *parent);
