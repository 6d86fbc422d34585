/*
 * Refills a combo box's items while its signals are blocked, keeping the shown text rather than
 * selecting any item.
 */
#include "platform/ui/combo_fill.h"

#include <QComboBox>
#include <QSignalBlocker>

void replaceComboItems(QComboBox *combo, const QStringList &values)
{
    const QSignalBlocker blocker(combo);
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(values);
    // addItems on the emptied box selects the first item; index -1 undoes that.
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
        combo->setEditText(shown);
}
