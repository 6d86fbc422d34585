#pragma once
#include <QString>

class Dataset;
class QComboBox;

// Replaces the combo box's items with one field over every record of the
// dataset. The walk reads the rows without moving the cursor, so no
// after-scroll handler runs and no page key changes. A closed or empty
// dataset, or a field it lacks, leaves the items as they are.
void FillCombo(const QString &fieldName, Dataset &dataset, QComboBox *combo);
