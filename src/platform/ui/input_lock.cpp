#include "platform/ui/input_lock.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const char *lockedProperty = "inputLocked";
const char *lockName = "inputLock";

// Keys that move the focus or, in a text, the cursor, select or copy.
bool leavesValue(const QKeyEvent *key, bool hasText)
{
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return hasText && !(key->modifiers() & Qt::AltModifier);
    default:
        return hasText && (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll));
    }
}

// Holds back from a locked combo box whatever would step it, open its list
// or type into it. The presses on its text go to its line edit, which is
// read-only then, so the text can still be selected.
class ComboLock : public QObject {
public:
    explicit ComboLock(QComboBox *combo) : QObject(combo), combo_(combo)
    {
        setObjectName(QLatin1String(lockName));
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!combo_->property(lockedProperty).toBool())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (leavesValue(static_cast<QKeyEvent *>(event), combo_->isEditable()))
                return false;
            // Ignored, the key goes on to the window as it would from a
            // read-only line edit: Enter still presses the default button.
            event->ignore();
            return true;
        case QEvent::Wheel:
            // Whatever holds the box scrolls instead.
            event->ignore();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
        }
    }

private:
    QComboBox *combo_;
};

void lockCombo(QComboBox *combo, bool locked)
{
    if (!combo->findChild<QObject *>(QLatin1String(lockName), Qt::FindDirectChildrenOnly))
        new ComboLock(combo);
    combo->setProperty(lockedProperty, locked);
    if (QLineEdit *text = combo->lineEdit())
        text->setReadOnly(locked);
}

} // namespace

void setInputLocked(QWidget *control, bool locked)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setReadOnly(locked);
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
        spin->setReadOnly(locked);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        lockCombo(combo, locked);
    else
        control->setEnabled(!locked);
}
