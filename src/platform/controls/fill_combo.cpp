/*
 * Reads one field from every stored row by index and hands the whole list to replaceComboItems in
 * one step.
 */
#include "platform/controls/fill_combo.h"

#include "platform/dataset/dataset.h"
#include "platform/ui/combo_fill.h"

void FillCombo(const QString &fieldName, Dataset &dataset, QComboBox *combo)
{
    if (!dataset.isOpen() || dataset.isEmpty())
        return;
    const int column = dataset.fieldIndex(fieldName);
    if (column < 0)
        return;
    QStringList values;
    // The pending blank row, if there is one, is skipped so it adds no empty item.
    for (int row = 0; row < dataset.recordCount(); ++row)
        if (!dataset.isPendingRow(row))
            values << dataset.fieldAt(row, column).asString();
    replaceComboItems(combo, values);
}
