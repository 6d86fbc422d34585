// The bill panel's controls and where they sit: a paper receipt with the
// utility table under its column headings, the fees, the total and the
// period below, and the buttons in a column on the right.
#include "pages/bill/bill_panel.h"

#include "pages/bill/header_strip.h"
#include "pages/bill/limit_indicator.h"
#include "pages/bill/limit_slider.h"
#include "platform/controls/panel_controls.h"
#include "platform/ui/field_caption.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The panel's minimum and starting size. resizeEvent never lays out in less width than this, so
// the fixed positions computed from the constants below always fit.
constexpr int designWidth = 749, designHeight = 255; // the room the bill page gives the panel
constexpr int margin = 8;
constexpr int headerTop = 8, headerHeight = 20;
// Utility rows start 32 px down (header at 8 plus 20 high, then a 4 px gap) and are 29 apart,
// which leaves 5 px between fields 24 high.
constexpr int firstRowTop = 32, rowPitch = 29, fieldHeight = 24;
constexpr int rulerGap = 6; // between the utility table and the fees
constexpr int inset = 3;    // between a field and its column edge
constexpr int buttonColumnWidth = 100;

// The utility table's columns: label, last reading, this reading, used,
// unit price, over-limit (indicator and price), amount.
enum Column { LabelColumn, LastColumn, ThisColumn, UsedColumn, PriceColumn, OverColumn, AmountColumn, ColumnCount };
// Widths in pixels from the left margin. They sum to 620, so the amount column ends at 628, 13 px
// short of the button column at 641 (749 − 8 − 100). The header sections reuse these widths so
// that each heading sits over its fields.
constexpr int columnWidths[ColumnCount] = {72, 90, 90, 72, 72, 132, 92};
constexpr int indicatorWidth = 66;

// The left edge of a column is the margin plus the widths before it; for example,
// columnLeft(PriceColumn) = 8 + 72 + 90 + 90 + 72 = 332.
int columnLeft(int column)
{
    int left = margin;
    for (int i = 0; i < column; ++i)
        left += columnWidths[i];
    return left;
}

int columnRight(int column)
{
    return columnLeft(column) + columnWidths[column];
}

// The field that fills a column, and the span of several.
QRect cell(int column, int top, int lastColumn = -1)
{
    // Both ends are inset by 3. A single LastColumn cell runs from 83 and is 84 wide (90 − 2 × 3);
    // cell(LastColumn, top, PriceColumn) runs from 83 to 401, a width of 318.
    const int right = columnRight(lastColumn < 0 ? column : lastColumn) - inset;
    return QRect(columnLeft(column) + inset, top, right - columnLeft(column) - inset, fieldHeight);
}

int utilityRowTop(int row)
{
    return firstRowTop + row * rowPitch;
}

// Rows under the utility table: fees, remark, total, period.
int lowerRowTop(int row)
{
    // Lower rows start below the slot of a fourth utility row (32 + 3 × 29 = 119) plus the 6 px
    // gap, so at tops 125, 154, 183 and 212. The last row ends at 236, inside the 255 design
    // height.
    return utilityRowTop(3) + rulerGap + row * rowPitch;
}

const QColor overLimitColour(255, 128, 128); // 8421631
const QColor panelColour(Qt::white);

// Only the Base role changes, the colour a line edit fills its text area with; every other role of
// the control's palette is kept.
void setBackground(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, colour);
    control->setPalette(palette);
}

} // namespace

void BillPanel::createControls()
{
    // Captions are sized with the panel's fontMetrics(), so their widths follow this 12 px font,
    // which the pixel constants above are laid out for.
    QFont panelFont = font();
    panelFont.setPixelSize(12);
    setFont(panelFont);
    // With autoFillBackground and a white Window role, the panel paints white behind every
    // control.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, panelColour);
    setPalette(colours);
    setFrameShape(QFrame::NoFrame);

    // Each control is parented to the panel, which owns and deletes it. The object name is what
    // billBindings() uses to pair a control with its bill field.
    const auto edit = [this](const char *name, const QString &text) {
        auto *e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    const auto indicator = [this](const char *name, const QString &text) {
        auto *p = new LimitIndicator(this);
        p->setObjectName(QLatin1String(name));
        p->setText(text);
        return p;
    };
    const QString reading = QStringLiteral("0"), price = QStringLiteral("0.0"),
                  computed = QStringLiteral("0.0"), limit = QStringLiteral("0");

    Edit6 = edit("Edit6", reading);
    Edit7 = edit("Edit7", reading);
    Edit8 = edit("Edit8", computed);
    Edit9 = edit("Edit9", price);
    // This is the indicator's caption for a limit of 0; limitChanged rewrites it whenever that
    // utility's limit changes.
    Panel13 = indicator("Panel13", QStringLiteral("超0度:"));
    Edit35 = edit("Edit35", price);
    Edit10 = edit("Edit10", computed);
    Edit37 = edit("Edit37", limit);

    Edit1 = edit("Edit1", reading);
    Edit2 = edit("Edit2", reading);
    Edit3 = edit("Edit3", computed);
    Edit4 = edit("Edit4", price);
    Panel12 = indicator("Panel12", QStringLiteral("超0吨:"));
    Edit34 = edit("Edit34", price);
    Edit5 = edit("Edit5", computed);
    Edit36 = edit("Edit36", limit);

    Edit38 = edit("Edit38", reading);
    Edit39 = edit("Edit39", reading);
    Edit40 = edit("Edit40", computed);
    Edit41 = edit("Edit41", price);
    Panel14 = indicator("Panel14", QStringLiteral("超0立:"));
    Edit43 = edit("Edit43", price);
    Edit42 = edit("Edit42", computed);
    Edit44 = edit("Edit44", limit);

    Edit11 = edit("Edit11", QStringLiteral("0"));
    Edit12 = edit("Edit12", QStringLiteral("0"));
    Edit13 = edit("Edit13", QStringLiteral("0"));
    Edit14 = edit("Edit14", QStringLiteral("0"));
    Edit15 = edit("Edit15", QStringLiteral("0"));
    Edit16 = edit("Edit16", QStringLiteral("0"));
    Edit17 = edit("Edit17", QString());
    Edit18 = edit("Edit18", QString());
    Edit19 = edit("Edit19", QStringLiteral("0"));
    Edit28 = edit("Edit28", QStringLiteral("0.0"));
    Edit30 = edit("Edit30", QString());
    Edit31 = edit("Edit31", QString());
    Edit32 = edit("Edit32", QStringLiteral("0"));
    Edit33 = edit("Edit33", QString());

    ComboBox5 = new QComboBox(this);
    ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
    ComboBox5->addItems({QStringLiteral("保留小数"), QStringLiteral("四舍五入"), QStringLiteral("小数全舍"),
                         QStringLiteral("小数全入")});
    ComboBox5->setCurrentIndex(0);

    ComboBox1 = makeTextList("ComboBox1", this);
    ComboBox2 = makeTextList("ComboBox2", this);

    DateTimePicker1 = makeDatePicker("DateTimePicker1", this);
    DateTimePicker2 = makeDatePicker("DateTimePicker2", this);

    // Each section reuses its column's width, so every heading sits over its fields. The first
    // section has no heading over the row labels. The last one has width 0 and fills the rest of
    // the strip: 113 px at the design size (733 − 620).
    HeaderControl1 = new HeaderStrip(this);
    HeaderControl1->setObjectName(QStringLiteral("HeaderControl1"));
    HeaderControl1->setSections({{QString(), columnWidths[LabelColumn]},
                                 {QStringLiteral("上月读数"), columnWidths[LastColumn]},
                                 {QStringLiteral("本月读数"), columnWidths[ThisColumn]},
                                 {QStringLiteral("实用"), columnWidths[UsedColumn]},
                                 {QStringLiteral("正常单价"), columnWidths[PriceColumn]},
                                 {QStringLiteral("超出部分单价"), columnWidths[OverColumn]},
                                 {QStringLiteral("金额"), columnWidths[AmountColumn]},
                                 {QString(), 0}});
    // The strip paints nothing of its own, so every heading, its text included, comes from
    // HeaderControl1DrawSection.
    HeaderControl1->setDrawSection([this](QPainter &painter, int section, const QRect &rect) {
        HeaderControl1DrawSection(painter, section, rect);
    });
    // While disabled, the strip receives no mouse or keyboard input, so clicks on the headings do
    // nothing.
    HeaderControl1->setEnabled(false);

    // Panel11 is the box that holds the limit slider. It starts hidden and is opened or closed
    // under a clicked indicator by toggleLimitSlider.
    Panel11 = new QFrame(this);
    Panel11->setObjectName(QStringLiteral("Panel11"));
    Panel11->setFrameShape(QFrame::Box);
    Panel11->setAutoFillBackground(true);
    // The slider is a child of the frame, so showing, hiding or moving Panel11 carries the slider
    // with it.
    TrackBar1 = new LimitSlider(Panel11);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    auto *sliderLayout = new QVBoxLayout(Panel11);
    sliderLayout->setContentsMargins(6, 4, 6, 4);
    sliderLayout->addWidget(TrackBar1);
    // Wide enough that a drag can still pick a limit to within a few units.
    Panel11->resize(260, 40);
    Panel11->hide();

    // The column must exist before the button lambda first runs, because every button is parented
    // to it; resizeEvent then moves all the buttons at once by moving the column.
    buttonColumn_ = new QWidget(this);
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, buttonColumn_);
        b->setObjectName(QLatin1String(name));
        // The fixed height leaves the column's spare height to the stretch below rather than to
        // the buttons.
        b->setFixedHeight(28);
        return b;
    };
    BitBtn12 = button("BitBtn12", QStringLiteral("添加"));
    BitBtn11 = button("BitBtn11", QStringLiteral("保存"));
    BitBtn10 = button("BitBtn10", QStringLiteral("保存并打印"));
    BitBtn15 = button("BitBtn15", QStringLiteral("取消"));
    BitBtn22 = button("BitBtn22", QStringLiteral("删除"));
    BitBtn16 = button("BitBtn16", QStringLiteral("报表"));
    MonthRunButton = button("MonthRunButton", QStringLiteral("本月开单"));
    auto *buttons = new QVBoxLayout(buttonColumn_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(5);
    for (QPushButton *b : {BitBtn12, BitBtn11, BitBtn10, BitBtn15, BitBtn22})
        buttons->addWidget(b);
    // The stretch keeps the month run and report buttons at the bottom of the column, apart from
    // the editing buttons above.
    buttons->addStretch();
    buttons->addWidget(MonthRunButton);
    buttons->addWidget(BitBtn16);
    // At rest only "添加" and "报表" are offered; deleting is reached from the bill list.
    for (QPushButton *b : {BitBtn11, BitBtn10, BitBtn15, BitBtn22})
        b->hide();

    // Computed fields are display-only.
    for (QLineEdit *e : {Edit5, Edit10, Edit42, Edit18, Edit19, Edit28, Edit3, Edit8, Edit32, Edit40}) {
        paintSilver(e);
        e->setReadOnly(true);
        // Click focus keeps Tab from stopping on these fields; chainTabOrder also leaves them out
        // of its chain.
        e->setFocusPolicy(Qt::ClickFocus);
    }
    // The over-limit prices and the three limits get the over-limit colour in their text area.
    for (QLineEdit *e : {Edit34, Edit35, Edit43, Edit36, Edit37, Edit44})
        setBackground(e, overLimitColour);
    // Why the total shows blank is written where its capitals go.
    QPalette reason = Edit18->palette();
    // The reason is placeholder text, which shows only while the field is empty, so it disappears
    // as soon as capitals are written.
    reason.setColor(QPalette::PlaceholderText, Qt::red);
    Edit18->setPalette(reason);
    // The limits stay hidden because their values appear in the indicator captions. The stored
    // bill number, address, tenant and date added go with the bill but are not displayed.
    for (QLineEdit *e : {Edit36, Edit37, Edit44, Edit28, Edit30, Edit31, Edit33})
        e->hide();
    // Figures are read against each other, so they line up on the right.
    for (QLineEdit *e : {Edit6, Edit7, Edit8, Edit9, Edit35, Edit10, Edit1, Edit2, Edit3, Edit4, Edit34,
                         Edit5, Edit38, Edit39, Edit40, Edit41, Edit43, Edit42, Edit11, Edit12, Edit13,
                         Edit14, Edit15, Edit16, Edit19, Edit32})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Every position comes from the constants above. rows_ must already hold all three rows, in
// Utility order, before this runs, since each row's fields are dereferenced here.
void BillPanel::layOutControls()
{
    // Captions take the top and height of their fields, so their text
    // stands level with the fields' text.
    const auto label = [this](const QString &text, const QRect &rect, Qt::Alignment alignment = Qt::AlignRight) {
        auto *l = new FieldCaption(text, this);
        l->setAlignment(alignment | Qt::AlignVCenter);
        l->setGeometry(rect);
        return l;
    };
    // A caption that ends just before the field at `fieldLeft`.
    const auto labelBefore = [&](const QString &text, int fieldLeft, int top) {
        // The caption is 6 px wider than its text and ends 3 px before the field. Its left edge is
        // returned so the caller can place another control against it.
        const int width = fontMetrics().horizontalAdvance(text) + 6;
        label(text, QRect(fieldLeft - width - 3, top, width, fieldHeight));
        return fieldLeft - width - 3;
    };
    const auto rowLabel = [&](const QString &text, int top) {
        label(text, QRect(margin, top, columnWidths[LabelColumn] - 6, fieldHeight));
    };

    // At the design size the strip is 733 wide (749 − 2 × 8); resizeEvent widens it along with the
    // panel.
    HeaderControl1->setGeometry(margin, headerTop, designWidth - 2 * margin, headerHeight);

    const QString rowLabels[] = {QStringLiteral("电费(度)"), QStringLiteral("水费(吨)"), QStringLiteral("燃气(立)")};
    // Rows go top to bottom in Utility order, matching rowLabels: electricity at 32, water at 61
    // and gas at 90.
    for (int i = 0; i < int(rows_.size()); ++i) {
        const UtilityRow &row = rows_[i];
        const int top = utilityRowTop(i);
        rowLabel(rowLabels[i], top);
        row.last->setGeometry(cell(LastColumn, top));
        row.current->setGeometry(cell(ThisColumn, top));
        row.used->setGeometry(cell(UsedColumn, top));
        row.price->setGeometry(cell(PriceColumn, top));
        const QRect over = cell(OverColumn, top);
        // The over-limit cell runs from 407, 126 wide. The 66 px indicator sits on its left, and
        // the over-limit price takes the remaining 57 after a 3 px gap.
        row.indicator->setGeometry(over.left(), top, indicatorWidth, fieldHeight);
        row.over->setGeometry(over.left() + indicatorWidth + inset, top,
                              over.width() - indicatorWidth - inset, fieldHeight);
        row.amount->setGeometry(cell(AmountColumn, top));
    }

    auto *ruler = new QFrame(this);
    ruler->setFrameShape(QFrame::HLine);
    ruler->setFrameShadow(QFrame::Plain);
    ruler->setStyleSheet(QStringLiteral("color: #c9d6d6;"));
    // The rule sits at y 121, in the gap between the bottom of the third utility row (90 + 24 =
    // 114) and the first fee row at 125, and spans the table from 8 to 628.
    ruler->setGeometry(margin, lowerRowTop(0) - rulerGap / 2 - 1, columnRight(AmountColumn) - margin, 1);

    // Fees: rent under the readings, the other five spread evenly to the amount column.
    {
        const int top = lowerRowTop(0);
        rowLabel(QStringLiteral("房租"), top);
        const struct {
            const char *caption;
            QLineEdit *field;
        } fees[] = {{"卫生费", Edit12}, {"电视费", Edit13}, {"管理费", Edit14}, {"网费", Edit15}, {"其他费用", Edit16}};
        const int left = columnLeft(LastColumn) + inset, right = columnRight(AmountColumn) - inset;
        int captions = 0;
        for (const auto &fee : fees)
            captions += fontMetrics().horizontalAdvance(QString::fromUtf8(fee.caption)) + 6 + 2 * inset;
        // Six fields (rent and five fees) share what the captions leave of 83 to 625. Integer
        // division can leave up to 5 px over, which the last field absorbs.
        const int fieldWidth = (right - left - captions) / 6;
        Edit11->setGeometry(left, top, fieldWidth, fieldHeight);
        int x = left + fieldWidth;
        for (const auto &fee : fees) {
            const QString caption = QString::fromUtf8(fee.caption);
            const int width = fontMetrics().horizontalAdvance(caption) + 6;
            // Each caption starts an inset after the previous field, and the next field starts an
            // inset after the caption.
            label(caption, QRect(x + inset, top, width, fieldHeight));
            x += width + 2 * inset;
            // The last field takes what the division left over.
            fee.field->setGeometry(x, top, fee.field == Edit16 ? right - x : fieldWidth, fieldHeight);
            x += fieldWidth;
        }
    }

    // Remark and number; capitals, rounding and total: the figures in the amount column.
    {
        int top = lowerRowTop(1);
        rowLabel(QStringLiteral("备注"), top);
        // The remark spans from last reading to unit price, 83 to 401.
        Edit17->setGeometry(cell(LastColumn, top, PriceColumn));
        Edit32->setGeometry(cell(AmountColumn, top));
        labelBefore(QStringLiteral("单号"), Edit32->x(), top);

        top = lowerRowTop(2);
        rowLabel(QStringLiteral("合计人民币"), top);
        Edit18->setGeometry(cell(LastColumn, top, PriceColumn));
        Edit19->setGeometry(cell(AmountColumn, top));
        const int yuanLeft = labelBefore(QStringLiteral("￥"), Edit19->x(), top);
        // The rounding list fills from the over-limit column's left edge (407) up to the ￥ caption
        // before the total.
        const int comboLeft = cell(OverColumn, top).left();
        ComboBox5->setGeometry(comboLeft, top, yuanLeft - comboLeft, fieldHeight);
    }

    // Period, issuer, payee; the payee's list under the figures.
    {
        const int top = lowerRowTop(3);
        rowLabel(QStringLiteral("租金日期"), top);
        const int pickerWidth = 104;
        const int left = columnLeft(LastColumn) + inset;
        DateTimePicker1->setGeometry(left, top, pickerWidth, fieldHeight);
        const int toWidth = fontMetrics().horizontalAdvance(QStringLiteral("至")) + 10;
        label(QStringLiteral("至"), QRect(left + pickerWidth, top, toWidth, fieldHeight), Qt::AlignHCenter);
        DateTimePicker2->setGeometry(left + pickerWidth + toWidth, top, pickerWidth, fieldHeight);

        // The payee list takes the amount column, directly under the total and the bill number.
        ComboBox2->setGeometry(cell(AmountColumn, top));
        const int payeeLabelLeft = labelBefore(QStringLiteral("收款人"), ComboBox2->x(), top);
        const int issuerRight = payeeLabelLeft - 2 * inset;
        // The list starts far enough after the second picker that its caption, which labelBefore
        // places at issuerLeft − (text + 6) − 3, begins 3 px after the picker. The list then runs
        // up to 6 px before the payee caption.
        const int issuerLeft = DateTimePicker2->geometry().right() + 1
                               + fontMetrics().horizontalAdvance(QStringLiteral("开票人")) + 6 + 2 * inset;
        ComboBox1->setGeometry(issuerLeft, top, issuerRight - issuerLeft, fieldHeight);
        labelBefore(QStringLiteral("开票人"), issuerLeft, top);
    }

    // The column starts at x 641, level with the first utility row, and reaches the bottom of the
    // period row: 212 + 24 − 32 = 204 high.
    buttonColumn_->setGeometry(designWidth - margin - buttonColumnWidth, firstRowTop, buttonColumnWidth,
                               lowerRowTop(3) + fieldHeight - firstRowTop);
    // The minimum size keeps the fixed layout from being clipped; beyond it, resizing only adds
    // room on the right.
    setMinimumSize(designWidth, designHeight);
    resize(designWidth, designHeight);
}

void BillPanel::resizeEvent(QResizeEvent *event)
{
    BoundPanel::resizeEvent(event);
    // Spare width goes between the form and its buttons.
    const int w = qMax(width(), designWidth);
    HeaderControl1->resize(w - 2 * margin, headerHeight);
    buttonColumn_->move(w - margin - buttonColumnWidth, buttonColumn_->y());
}

void BillPanel::chainTabOrder()
{
    // As on paper: the readings row by row, then fees, remark, rounding, period, people.
    const QList<QWidget *> chain = {Edit6,  Edit7,  Edit9,  Edit35, Edit1,  Edit2,  Edit4,
                                    Edit34, Edit38, Edit39, Edit41, Edit43, Edit11, Edit12,
                                    Edit13, Edit14, Edit15, Edit16, Edit17, ComboBox5,
                                    DateTimePicker1, DateTimePicker2, ComboBox1, ComboBox2,
                                    BitBtn12, BitBtn11, BitBtn10, BitBtn15, BitBtn22, MonthRunButton, BitBtn16};
    // Each setTabOrder call links one pair, so focus follows the list from the first reading to
    // the report button. Hidden buttons cannot take focus and are passed over until they are
    // shown.
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);

    // Enter takes the landlord to the next field, as on a paper form.
    for (QWidget *w : chain)
        if (auto *e = qobject_cast<QLineEdit *>(w))
            connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
}
