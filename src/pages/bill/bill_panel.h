#pragma once
#include "billing/bill_calc.h"
#include "binding/bound_panel.h"

#include <array>
#include <optional>
#include <span>

class HeaderStrip;
class LimitIndicator;
class LimitSlider;
class QComboBox;
class QDateTimeEdit;
class QKeyEvent;
class QLineEdit;
class QPainter;
class QPushButton;

// A control of the bill panel (by object name) and the bill field it shows;
// tag 3 for what the user types, 2 for what is computed, 0 for unbound.
struct BillBinding {
    const char *control;
    const char *field;
    int tag;
};
// Every control of the panel, in panel order: the order a new bill's
// fields are written in.
std::span<const BillBinding> billBindings();

// The bill of one house for one rental period, laid out like the paper
// receipt: three metered utilities priced in two tiers, rent and five fees,
// the total rounded by the bill's own mode and written in capitals.
//
// Every value change recomputes what depends on it at once, programmatic
// changes included, so loading or prefilling a bill shows consistent
// amounts. The total is recomputed only while the bill is being added or
// modified; in view mode it is shown as stored.
class BillPanel : public BoundPanel {
    Q_OBJECT
public:
    explicit BillPanel(QWidget *parent = nullptr);

    // Readings, prices, amounts and limits of the three utilities.
    QLineEdit *Edit6, *Edit7, *Edit8, *Edit9, *Edit35, *Edit10, *Edit37; // electricity
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit34, *Edit5, *Edit36;  // water
    QLineEdit *Edit38, *Edit39, *Edit40, *Edit41, *Edit43, *Edit42, *Edit44; // gas
    LimitIndicator *Panel13, *Panel12, *Panel14;
    // Rent, sanitation, television, management, internet, other; remark.
    QLineEdit *Edit11, *Edit12, *Edit13, *Edit14, *Edit15, *Edit16, *Edit17;
    QLineEdit *Edit18; // total in capitals
    QLineEdit *Edit19; // total
    QComboBox *ComboBox5; // rounding mode of the total
    QLineEdit *Edit28; // bill number (hidden)
    QLineEdit *Edit32; // bill number as shown, six digits
    QLineEdit *Edit30, *Edit31, *Edit33; // address, tenant, date added (hidden)
    QComboBox *ComboBox1, *ComboBox2; // issuer, payee
    QDateTimeEdit *DateTimePicker1, *DateTimePicker2; // rental period
    HeaderStrip *HeaderControl1;
    QFrame *Panel11;
    LimitSlider *TrackBar1;
    QPushButton *BitBtn12, *BitBtn11, *BitBtn10, *BitBtn15, *BitBtn16, *BitBtn22;
    QPushButton *MonthRunButton; // every house due this month at once

    enum class Utility { Electricity, Water, Gas };

    // Which limit the slider writes: 1 electricity, 2 water, 3 gas.
    int LimitTarget = 0;

    // Adding or modifying a bill: the cancel button is on show.
    bool isEditing() const;
    void setEditing(bool editing);

    // The first figure on show (a reading, price, fee, amount or the
    // total) that is too large to be kept to the cent, or cannot be
    // computed, named in a message for the user; empty when none is.
    QString figureProblem() const;

    // True when the key must be swallowed: of the typed characters only
    // digits, ".", "-", backspace and Enter reach a number field.
    bool rejectsKey(const QKeyEvent *event) const;

    // A reading, price or limit of a utility changed: its consumption and
    // amount, then the total.
    void computeUtility(Utility utility, QObject *sender);
    // The limit's caption on the indicator, then the utility.
    void limitChanged(Utility utility, QObject *sender);
    // The total from the amounts and fees on show, while editing; nothing
    // is marked changed and no save button shows. False when not editing
    // or a figure is out of range (the total then shows blank).
    bool recomputeTotal();
    // A value the total depends on changed: the total, then the sender is
    // marked changed and the save buttons show. Without a sender only the
    // total is recomputed.
    void totalInputChanged(QObject *sender);
    // A recomputed amount is stored with the bill.
    void amountChanged(QObject *amount);
    // The total on show changed: its capitals follow, both to be stored.
    void totalChanged();
    void billNumberChanged();
    // Opens the limit slider under the indicator clicked, or closes it.
    void toggleLimitSlider(QObject *clickedIndicator);
    void writeLimit(int position);
    void closeLimitSlider();
    void HeaderControl1DrawSection(QPainter &painter, int section, const QRect &rect) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The sender marked changed and the save buttons shown, while editing.
    void markChanged(QObject *sender);
    struct UtilityRow {
        QLineEdit *last, *current, *used, *price, *over, *amount, *limit;
        LimitIndicator *indicator;
        QString unit;
    };

    void createControls();
    void layOutControls();
    void bindFields();
    void connectHandlers();
    void chainTabOrder();

    const UtilityRow &row(Utility utility) const { return rows_[size_t(utility)]; }
    // The row's consumption and amount from the readings on show; throws
    // MoneyError when they cannot be computed.
    static UtilityCharge chargeOnShow(const UtilityRow &row);
    // The sum of the amounts on show, rounded by the bill's mode; none when
    // it cannot be computed or kept to the cent.
    std::optional<double> totalOnShow() const;
    // A reading, price or fee: typed, not computed.
    bool isTypedFigure(const QLineEdit *edit) const;
    QString fieldOf(const QWidget *control) const;
    BillParts partsOnShow() const;
    // The total as the panel writes it: two decimals.
    static QString totalText(double total);

    // In the order of Utility.
    std::array<UtilityRow, 3> rows_;
    QWidget *buttonColumn_ = nullptr;
};
