#pragma once
#include <QStringList>

class QComboBox;

// Replaces a combo box's items. New items are not a new value: the text on
// show stays, nothing is selected and no change handler runs.
void replaceComboItems(QComboBox *combo, const QStringList &values);
