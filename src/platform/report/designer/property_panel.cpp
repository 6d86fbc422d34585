/*
 * Builds the side panel that shows and edits the properties of the selected report objects, the
 * current band or the page, as three forms on one stacked widget. Each control is registered
 * through bind as a Binding whose show copies a value from the template into the control and whose
 * write copies the control back. refresh picks a form and runs its show functions with filling_
 * set, so the controls' own change signals are ignored while they are filled. A user edit reaches
 * writeObjects, writeBand or writePage, which make one document change. Selection, current-band
 * and document changes all call refresh, so undo and canvas edits reach the panel.
 */
#include "platform/report/designer/property_panel.h"

#include "platform/report/designer/design_document.h"
#include "platform/report/designer/design_scene.h"
#include "platform/report/designer/template_edits.h"
#include "platform/report/report_font.h"
#include "platform/ui/user_message.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

using report::Band;
using report::ReportObject;
using report::ReportPage;

namespace {

using Kind = ReportObject::Kind;

// Spin box for a length in millimetres; the default lower bound is negative, so a position may be
// typed below zero. Keyboard tracking is off, so valueChanged fires when typing ends (Enter, focus
// loss or an arrow step) rather than on each digit, and typing 12.5 makes one document change
// instead of four.
QDoubleSpinBox *millimetres(double least = -1000, double most = 5000)
{
    auto *spin = new QDoubleSpinBox;
    spin->setRange(least, most);
    spin->setDecimals(1);
    spin->setSingleStep(1);
    spin->setSuffix(QStringLiteral(" mm"));
    spin->setKeyboardTracking(false);
    return spin;
}

void showValue(QDoubleSpinBox *spin, double value)
{
    if (spin->value() != value)
        spin->setValue(value);
}

// setPlainText would also move the cursor and clear the editor's own undo. Each keystroke writes
// to the document, and the document's change refreshes the panel, so setting the same text again
// would throw the cursor back on every key.
void showValue(QPlainTextEdit *edit, const QString &value)
{
    if (edit->toPlainText() != value)
        edit->setPlainText(value);
}

// QAbstractButton emits toggled only when the state really changes, so an equal value needs no
// compare here.
void showValue(QCheckBox *box, bool value)
{
    box->setChecked(value);
}

// A combo box of fixed choices holds each choice's value as its data.
void showValue(QComboBox *combo, const QVariant &value)
{
    // findData compares the stored values, not the shown words. The editable branch sets text only
    // when it differs, so typing into the format box is not interrupted by the refresh its own
    // write causes.
    const int at = combo->findData(value);
    if (at >= 0)
        combo->setCurrentIndex(at);
    else if (combo->isEditable() && combo->currentText() != value.toString())
        combo->setCurrentText(value.toString());
    else if (!combo->isEditable())
        combo->setCurrentIndex(-1); // a font not installed here, say: not another's
}

// Builds a non-editable combo whose item data are the stored values, which is what the QComboBox
// overload of showValue looks up.
QComboBox *choices(std::initializer_list<std::pair<QString, QVariant>> items)
{
    auto *combo = new QComboBox;
    for (const auto &[text, value] : items)
        combo->addItem(text, value);
    return combo;
}

// These masks split an alignment into its two halves, so each alignment combo reads and writes
// only its own half: with AlignRight|AlignVCenter, choosing bottom keeps AlignRight and gives
// AlignRight|AlignBottom.
const Qt::Alignment horizontalFlags = Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify;
const Qt::Alignment verticalFlags = Qt::AlignTop | Qt::AlignVCenter | Qt::AlignBottom;

struct Paper {
    const char *name;
    double width, height;
};
// Named paper sizes in millimetres, short side first; paperOf and the paper binding both depend on
// that order, and the names double as the paper combo's item data.
const Paper papers[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"B5", 176, 250},
                        {"16开", 185, 260}, {"Letter", 215.9, 279.4}, {"A4 三等分", 210, 99}};

// Matches a page to a named paper whatever its orientation, comparing the short side with width
// and the long side with height: a 297 × 210 page gives 210 and 297 and so matches A4.
// qFuzzyCompare is relative, so 215.9 read back as a double still matches. Any other size yields
// the custom entry, which pageForm adds last so showValue can find it.
QString paperOf(const ReportPage &page)
{
    const double shortSide = std::min(page.width, page.height), longSide = std::max(page.width, page.height);
    for (const Paper &paper : papers)
        if (qFuzzyCompare(paper.width, shortSide) && qFuzzyCompare(paper.height, longSide))
            return QString::fromUtf8(paper.name);
    return QStringLiteral("自定义");
}

// Fields stretch to the panel's width; labels stand right-aligned beside them.
QFormLayout *newForm(QWidget *owner)
{
    auto *form = new QFormLayout(owner);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight);
    return form;
}

} // namespace

// The forms must be added in this order, because refresh selects them by index: 0 for objects, 1
// for the band, 2 for the page. The scroll area lets the long object form scroll in a narrow
// panel.
PropertyPanel::PropertyPanel(DesignScene &scene, const QStringList &dataLinks, QWidget *parent)
    : QWidget(parent), scene_(scene), dataLinks_(dataLinks), forms_(new QStackedWidget)
{
    setObjectName(QStringLiteral("propertyPanel"));
    forms_->addWidget(objectForm());
    forms_->addWidget(bandForm());
    forms_->addWidget(pageForm());
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(forms_);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    setMinimumWidth(260);

    // A new selection or current band ends a showPage request, so the panel goes back to what is
    // selected. A document change refreshes without clearing pageShown_, so the page form stays up
    // while its own edits land.
    connect(&scene_, &QGraphicsScene::selectionChanged, this, [this] {
        pageShown_ = false;
        refresh();
    });
    connect(&scene_, &DesignScene::currentBandChanged, this, [this] {
        pageShown_ = false;
        refresh();
    });
    connect(&scene_.document(), &DesignDocument::changed, this, &PropertyPanel::refresh);
    refresh();
}

// A control gets a labelled form row only when a label is given; check boxes pass a null string
// and are placed in a row widget by the caller. The binding is found again by its index, because
// later push_backs may move the vector's elements. The slot returns at once while refresh is
// filling the controls, so showing a value never writes it back. if constexpr picks the writer
// that matches the item type at compile time.
template <typename Item, typename Editor, typename Signal>
void PropertyPanel::bind(std::vector<Binding<Item>> &bindings, QFormLayout *form, const QString &label,
                         Editor *editor, Signal changed, Binding<Item> binding)
{
    if (!label.isNull())
        form->addRow(label, editor);
    const size_t at = bindings.size();
    bindings.push_back(std::move(binding));
    connect(editor, changed, this, [this, &bindings, at] {
        if (filling_)
            return;
        if constexpr (std::is_same_v<Item, ReportObject>)
            writeObjects(bindings[at]);
        else if constexpr (std::is_same_v<Item, Band>)
            writeBand(bindings[at]);
        else
            writePage(bindings[at]);
    });
}

// Builds form 0. The bind calls here set the order of objectBindings_, which is the order refresh
// shows them in. Every widget put into textOnly_ or linesOnly_ has its row shown or hidden by the
// kind of the first selected object.
QWidget *PropertyPanel::objectForm()
{
    auto *page = new QWidget;
    QFormLayout *form = newForm(page);
    objectTitle_ = new QLabel;
    objectTitle_->setObjectName(QStringLiteral("objectTitle"));
    objectTitle_->setStyleSheet(QStringLiteral("font-weight: bold"));
    form->addRow(objectTitle_);
    auto &b = objectBindings_;
    const auto spinChanged = &QDoubleSpinBox::valueChanged;

    struct Side {
        const char *label, *name;
        double (QRectF::*get)() const;
        void (QRectF::*set)(qreal);
        bool isSize;
    };
    // Left and top move the object; width and height keep its place.
    const Side sides[] = {{"左", "objectLeft", &QRectF::x, &QRectF::moveLeft, false},
                          {"上", "objectTop", &QRectF::y, &QRectF::moveTop, false},
                          {"宽", "objectWidth", &QRectF::width, &QRectF::setWidth, true},
                          {"高", "objectHeight", &QRectF::height, &QRectF::setHeight, true}};
    // Each side gets its own spin box. The lambdas capture the spin pointer and the Side entry by
    // value, because sides is a local array that is gone once this function returns.
    for (const Side &side : sides) {
        QDoubleSpinBox *spin = millimetres();
        spin->setObjectName(QLatin1String(side.name));
        Binding<ReportObject> binding{
            QStringLiteral("位置和大小"), [spin, side](const ReportObject &o) { showValue(spin, (o.geometry.*side.get)()); },
            [spin, side](ReportObject &o) { (o.geometry.*side.set)(spin->value()); }};
        // A line runs either way; a text or a box of negative size would be
        // turned round and moved, away from where the user put it.
        if (side.isSize)
            binding.refuse = [spin, side](const ReportObject &o) {
                // With a text or a rectangle selected and -5 typed as the width, this returns the
                // message with -5 in it. writeObjects then writes to none of the selected objects,
                // refreshes the box back to the stored width and shows the message. Lines pass
                // whatever the sign.
                if (o.kind == Kind::Line || spin->value() >= 0)
                    return QString();
                return QStringLiteral("“%1”不能是负数（输入的是 %2 毫米），\n已恢复原来的值。")
                    .arg(QString::fromUtf8(side.label), QString::number(spin->value()));
            };
        bind(b, form, QString::fromUtf8(side.label), spin, spinChanged, std::move(binding));
    }

    // textChanged fires on each keystroke, so every key becomes a write of the whole text. Each
    // such change carries a key from mergeKey built from the step's words and the selected names.
    auto *text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("objectText"));
    text->setFixedHeight(70);
    text->setToolTip(QStringLiteral("方括号中的是字段或函数，如 [DB1.\"合计金额\"]"));
    bind(b, form, QStringLiteral("文本"), text, &QPlainTextEdit::textChanged,
         {QStringLiteral("修改文本"), [text](const ReportObject &o) { showValue(text, o.text); },
          [text](ReportObject &o) { o.text = text->toPlainText(); }});
    textOnly_.push_back(text);

    auto *family = new QComboBox;
    family->setObjectName(QStringLiteral("objectFont"));
    // The first item's data is an empty string, so an object with an empty fontFamily matches it
    // through findData. The other items are the font families installed on this system.
    family->addItem(QStringLiteral("（报表字体）"), QString());
    for (const QString &name : QFontDatabase::families())
        family->addItem(name, name);
    bind(b, form, QStringLiteral("字体"), family, &QComboBox::currentIndexChanged,
         {QStringLiteral("字体"), [family](const ReportObject &o) { showValue(family, o.fontFamily); },
          [family](ReportObject &o) { o.fontFamily = family->currentData().toString(); }});
    textOnly_.push_back(family);

    // Font size in points from 4 to 144 in half-point steps, with keyboard tracking off for the
    // same reason as in millimetres().
    auto *size = new QDoubleSpinBox;
    size->setObjectName(QStringLiteral("objectFontSize"));
    size->setRange(4, 144);
    size->setDecimals(1);
    size->setSingleStep(0.5);
    size->setSuffix(QStringLiteral(" 磅"));
    size->setKeyboardTracking(false);
    bind(b, form, QStringLiteral("字号"), size, spinChanged,
         {QStringLiteral("字号"), [size](const ReportObject &o) { showValue(size, o.fontSize); },
          [size](ReportObject &o) { o.fontSize = size->value(); }});
    textOnly_.push_back(size);

    auto *styles = new QWidget;
    auto *styleRow = new QHBoxLayout(styles);
    styleRow->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("字形"), styles);
    textOnly_.push_back(styles);
    // Bold and italic are reached through member pointers, so one loop binds both; the object name
    // is picked by comparing the pointer.
    const std::pair<const char *, bool ReportObject::*> flags[] = {{"粗体", &ReportObject::bold},
                                                                    {"斜体", &ReportObject::italic}};
    for (const auto &[label, member] : flags) {
        auto *box = new QCheckBox(QString::fromUtf8(label));
        box->setObjectName(member == &ReportObject::bold ? QStringLiteral("objectBold") : QStringLiteral("objectItalic"));
        styleRow->addWidget(box);
        bind(b, form, QString(), box, &QCheckBox::toggled,
             {QString::fromUtf8(label), [box, member](const ReportObject &o) { showValue(box, o.*member); },
              [box, member](ReportObject &o) { o.*member = box->isChecked(); }});
    }

    // Values are stored as ints because showValue looks them up with int(alignment &
    // horizontalFlags). An alignment with no horizontal bit gives 0, matches no item, and leaves
    // the box empty.
    QComboBox *across = choices({{QStringLiteral("左"), int(Qt::AlignLeft)},
                                 {QStringLiteral("居中"), int(Qt::AlignHCenter)},
                                 {QStringLiteral("右"), int(Qt::AlignRight)},
                                 {QStringLiteral("两端"), int(Qt::AlignJustify)}});
    across->setObjectName(QStringLiteral("objectAlignment"));
    bind(b, form, QStringLiteral("水平对齐"), across, &QComboBox::currentIndexChanged,
         {QStringLiteral("对齐"), [across](const ReportObject &o) { showValue(across, int(o.alignment & horizontalFlags)); },
          [across](ReportObject &o) {
              o.alignment = (o.alignment & ~horizontalFlags) | Qt::Alignment(across->currentData().toInt());
          }});
    textOnly_.push_back(across);
    QComboBox *down = choices({{QStringLiteral("上"), int(Qt::AlignTop)},
                               {QStringLiteral("中"), int(Qt::AlignVCenter)},
                               {QStringLiteral("下"), int(Qt::AlignBottom)}});
    down->setObjectName(QStringLiteral("objectVerticalAlignment"));
    bind(b, form, QStringLiteral("垂直对齐"), down, &QComboBox::currentIndexChanged,
         {QStringLiteral("对齐"), [down](const ReportObject &o) { showValue(down, int(o.alignment & verticalFlags)); },
          [down](ReportObject &o) {
              o.alignment = (o.alignment & ~verticalFlags) | Qt::Alignment(down->currentData().toInt());
          }});
    textOnly_.push_back(down);

    // The fit enum is stored and read back as an int, so the item data and int(o.fit) must agree.
    QComboBox *fit = choices({{QStringLiteral("缩小字体"), int(report::TextFit::Shrink)},
                              {QStringLiteral("自动换行"), int(report::TextFit::Wrap)},
                              {QStringLiteral("裁剪"), int(report::TextFit::Clip)}});
    fit->setObjectName(QStringLiteral("objectFit"));
    fit->setToolTip(QStringLiteral("文字放不下时：缩小字体或换行都不会截断文字；裁剪会截掉放不下的部分"));
    bind(b, form, QStringLiteral("放不下时"), fit, &QComboBox::currentIndexChanged,
         {QStringLiteral("放不下时"), [fit](const ReportObject &o) { showValue(fit, int(o.fit)); },
          [fit](ReportObject &o) { o.fit = report::TextFit(fit->currentData().toInt()); }});
    textOnly_.push_back(fit);

    // Editable: the list offers common patterns, and any typed pattern is kept as it stands. The
    // first item is empty, meaning no format. currentTextChanged writes on each keystroke.
    auto *format = new QComboBox;
    format->setObjectName(QStringLiteral("objectFormat"));
    format->setEditable(true);
    format->addItems({QString(), QStringLiteral("0.00"), QStringLiteral("#,##0.00"), QStringLiteral("0"),
                      QStringLiteral("0.##"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy年M月d日")});
    format->setToolTip(QStringLiteral("数字格式如 0.00、#,##0.00；日期格式如 yyyy-MM-dd"));
    bind(b, form, QStringLiteral("格式"), format, &QComboBox::currentTextChanged,
         {QStringLiteral("格式"), [format](const ReportObject &o) { showValue(format, o.displayFormat); },
          [format](ReportObject &o) { o.displayFormat = format->currentText(); }});
    textOnly_.push_back(format);

    auto *frames = new QWidget;
    auto *frameRow = new QHBoxLayout(frames);
    frameRow->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("边框"), frames);
    textOnly_.push_back(frames);
    // The four frame sides share their step words with the frame width, and these check boxes get
    // no object name.
    const std::pair<const char *, bool report::FrameLines::*> lines[] = {{"左", &report::FrameLines::left},
                                                                         {"上", &report::FrameLines::top},
                                                                         {"右", &report::FrameLines::right},
                                                                         {"下", &report::FrameLines::bottom}};
    for (const auto &[label, member] : lines) {
        auto *box = new QCheckBox(QString::fromUtf8(label));
        frameRow->addWidget(box);
        bind(b, form, QString(), box, &QCheckBox::toggled,
             {QStringLiteral("边框"), [box, member](const ReportObject &o) { showValue(box, o.frame.*member); },
              [box, member](ReportObject &o) { o.frame.*member = box->isChecked(); }});
    }
    // Frame line width from 0.05 to 5 mm, in hundredths.
    QDoubleSpinBox *frameWidth = millimetres(0.05, 5);
    frameWidth->setDecimals(2);
    frameWidth->setSingleStep(0.1);
    bind(b, form, QStringLiteral("边框线宽"), frameWidth, spinChanged,
         {QStringLiteral("边框"), [frameWidth](const ReportObject &o) { showValue(frameWidth, o.frame.width); },
          [frameWidth](ReportObject &o) { o.frame.width = frameWidth->value(); }});
    textOnly_.push_back(frameWidth);

    // The only control in linesOnly_. refresh shows its row for any object that is not a text and
    // hides it for texts.
    QDoubleSpinBox *lineWidth = millimetres(0.05, 5);
    lineWidth->setObjectName(QStringLiteral("objectLineWidth"));
    lineWidth->setDecimals(2);
    lineWidth->setSingleStep(0.1);
    bind(b, form, QStringLiteral("线宽"), lineWidth, spinChanged,
         {QStringLiteral("线宽"), [lineWidth](const ReportObject &o) { showValue(lineWidth, o.lineWidth); },
          [lineWidth](ReportObject &o) { o.lineWidth = lineWidth->value(); }});
    linesOnly_.push_back(lineWidth);
    return page;
}

// Builds form 1, for the current band. refresh sets its title and the data-link row's visibility;
// the bindings fill the rest.
QWidget *PropertyPanel::bandForm()
{
    auto *page = new QWidget;
    QFormLayout *form = newForm(page);
    bandTitle_ = new QLabel;
    bandTitle_->setObjectName(QStringLiteral("bandTitle"));
    bandTitle_->setStyleSheet(QStringLiteral("font-weight: bold"));
    form->addRow(bandTitle_);
    // The height may be typed down to 0, but writeBand raises it again to fit the band's lowest
    // object.
    QDoubleSpinBox *height = millimetres(0, 5000);
    height->setObjectName(QStringLiteral("bandHeight"));
    bind(bandBindings_, form, QStringLiteral("高度"), height, &QDoubleSpinBox::valueChanged,
         {QStringLiteral("改变数据区高度"), [height](const Band &band) { showValue(height, band.height); },
          [height](Band &band) { band.height = height->value(); }});
    // The choices are the data links given at construction, so a band whose link is not among them
    // shows an empty box. Through masterOnly_, the row shows only for master data bands.
    auto *link = new QComboBox;
    link->setObjectName(QStringLiteral("bandDataLink"));
    for (const QString &name : dataLinks_)
        link->addItem(name, name);
    bind(bandBindings_, form, QStringLiteral("数据"), link, &QComboBox::currentIndexChanged,
         {QStringLiteral("数据"), [link](const Band &band) { showValue(link, band.dataLink); },
          [link](Band &band) { band.dataLink = link->currentData().toString(); }});
    masterOnly_.push_back(link);
    auto *visible = new QCheckBox(QStringLiteral("打印这个数据区"));
    visible->setObjectName(QStringLiteral("bandVisible"));
    // A null label keeps bind from adding a labelled row. The next line adds the check box as a
    // row of its own, with its text standing in for the label.
    bind(bandBindings_, form, QString(), visible, &QCheckBox::toggled,
         {QStringLiteral("显示"), [visible](const Band &band) { showValue(visible, band.visible); },
          [visible](Band &band) { band.visible = visible->isChecked(); }});
    form->addRow(visible);
    auto *hint = new QLabel(QStringLiteral("拖动数据区的下边线也可改变高度。"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #606060"));
    form->addRow(hint);
    return page;
}

// Builds form 2. Every binding here acts on layout.pages at scene_.pageIndex().
QWidget *PropertyPanel::pageForm()
{
    auto *page = new QWidget;
    QFormLayout *form = newForm(page);
    auto *title = new QLabel(QStringLiteral("页面"));
    title->setStyleSheet(QStringLiteral("font-weight: bold"));
    form->addRow(title);

    auto *paper = new QComboBox;
    paper->setObjectName(QStringLiteral("pagePaper"));
    for (const Paper &each : papers)
        paper->addItem(QString::fromUtf8(each.name), QString::fromUtf8(each.name));
    paper->addItem(QStringLiteral("自定义"), QStringLiteral("自定义"));
    bind(pageBindings_, form, QStringLiteral("纸张"), paper, &QComboBox::currentIndexChanged,
         {QStringLiteral("纸张"), [paper](const ReportPage &p) { showValue(paper, paperOf(p)); },
          [paper](ReportPage &p) {
              // Choosing a named paper keeps the page's orientation: on a 297 × 210 page, choosing
              // A5 finds width > height and sets 210 × 148. Choosing the custom entry matches no
              // paper, so nothing changes.
              for (const Paper &each : papers)
                  if (paper->currentData().toString() == QString::fromUtf8(each.name)) {
                      const bool across = p.width > p.height;
                      p.width = across ? each.height : each.width;
                      p.height = across ? each.width : each.height;
                  }
          }});
    // The item data are bools meaning landscape. show passes width > height, and write swaps the
    // sides only when that differs from the choice, so a square page counts as portrait.
    QComboBox *orientation = choices({{QStringLiteral("纵向"), false}, {QStringLiteral("横向"), true}});
    orientation->setObjectName(QStringLiteral("pageOrientation"));
    bind(pageBindings_, form, QStringLiteral("方向"), orientation, &QComboBox::currentIndexChanged,
         {QStringLiteral("方向"), [orientation](const ReportPage &p) { showValue(orientation, p.width > p.height); },
          [orientation](ReportPage &p) {
              if ((p.width > p.height) != orientation->currentData().toBool())
                  std::swap(p.width, p.height);
          }});
    const std::pair<const char *, double ReportPage::*> sizes[] = {{"宽", &ReportPage::width},
                                                                  {"高", &ReportPage::height}};
    for (const auto &[label, member] : sizes) {
        // A page side can be no less than 10 mm.
        QDoubleSpinBox *spin = millimetres(10, 5000);
        spin->setObjectName(member == &ReportPage::width ? QStringLiteral("pageWidth") : QStringLiteral("pageHeight"));
        bind(pageBindings_, form, QString::fromUtf8(label), spin, &QDoubleSpinBox::valueChanged,
             {QStringLiteral("纸张"), [spin, member](const ReportPage &p) { showValue(spin, p.*member); },
              [spin, member](ReportPage &p) { p.*member = spin->value(); }});
    }
    // Margins use QMarginsF member pointers the same way the object sides use QRectF's; each
    // margin ranges from 0 to 100 mm.
    struct Margin {
        const char *label;
        qreal (QMarginsF::*get)() const;
        void (QMarginsF::*set)(qreal);
    };
    const Margin margins[] = {{"左边距", &QMarginsF::left, &QMarginsF::setLeft},
                              {"上边距", &QMarginsF::top, &QMarginsF::setTop},
                              {"右边距", &QMarginsF::right, &QMarginsF::setRight},
                              {"下边距", &QMarginsF::bottom, &QMarginsF::setBottom}};
    for (const Margin &margin : margins) {
        QDoubleSpinBox *spin = millimetres(0, 100);
        bind(pageBindings_, form, QString::fromUtf8(margin.label), spin, &QDoubleSpinBox::valueChanged,
             {QStringLiteral("边距"), [spin, margin](const ReportPage &p) { showValue(spin, (p.margins.*margin.get)()); },
              [spin, margin](ReportPage &p) { (p.margins.*margin.set)(spin->value()); }});
    }
    return page;
}

// pageShown_ stays set until the selection or the current band changes; document changes keep it.
void PropertyPanel::showPage()
{
    pageShown_ = true;
    refresh();
}

// Picks the form by priority: selected objects, else the current band, else the page, with
// pageShown_ skipping the first two. filling_ is held for the whole pass, so signals raised as
// show sets the controls write nothing. If the page index is out of range, no form is filled and
// the previous one stays on show.
void PropertyPanel::refresh()
{
    const report::ReportTemplate &layout = scene_.document().layout();
    const QStringList names = scene_.selectedNames();
    const ReportObject *object = names.isEmpty() ? nullptr : report::findObject(layout, names.front());
    const Band *band = report::findBand(layout, scene_.currentBand());
    const int pageIndex = scene_.pageIndex();
    filling_ = true;
    if (object && !pageShown_) {
        forms_->setCurrentIndex(0);
        objectTitle_->setText(names.size() == 1 ? object->name
                                                : QStringLiteral("%1 个对象（显示 %2 的）")
                                                      .arg(QString::number(names.size()), object->name));
        const bool isText = object->kind == ReportObject::Kind::Text;
        // setRowVisible hides a row's label together with its field; the row is found by the field
        // widget stored in textOnly_.
        for (QWidget *only : textOnly_)
            if (auto *form = qobject_cast<QFormLayout *>(forms_->widget(0)->layout()))
                form->setRowVisible(only, isText);
        for (QWidget *only : linesOnly_)
            if (auto *form = qobject_cast<QFormLayout *>(forms_->widget(0)->layout()))
                form->setRowVisible(only, !isText);
        for (const auto &binding : objectBindings_)
            binding.show(*object);
    } else if (band && !pageShown_) {
        forms_->setCurrentIndex(1);
        bandTitle_->setText(band->name + QStringLiteral("（") + report::edit::bandTitle(band->kind) + QStringLiteral("）"));
        for (QWidget *only : masterOnly_)
            if (auto *form = qobject_cast<QFormLayout *>(forms_->widget(1)->layout()))
                form->setRowVisible(only, band->kind == Band::Kind::MasterData);
        for (const auto &binding : bandBindings_)
            binding.show(*band);
    } else if (pageIndex < int(layout.pages.size())) {
        forms_->setCurrentIndex(2);
        for (const auto &binding : pageBindings_)
            binding.show(layout.pages[size_t(pageIndex)]);
    }
    filling_ = false;
}

// Keys a change by its step words and the names it touches; the three writers pass the key along
// to the document's change.
int PropertyPanel::mergeKey(const QString &what, const QStringList &names) const
{
    return DesignDocument::mergeKey(what, names);
}

// Every selected object is checked before any is written, so a selection is changed in full or not
// at all: a line and a text given width -5 both stay unchanged.
void PropertyPanel::writeObjects(const Binding<ReportObject> &binding)
{
    const QStringList names = scene_.selectedNames();
    if (binding.refuse)
        for (const QString &name : names)
            if (const ReportObject *object = report::findObject(scene_.document().layout(), name))
                if (const QString why = binding.refuse(*object); !why.isEmpty()) {
                    // Refreshes before the message, so the box already shows the stored value
                    // while the message is open, and filling_ keeps that reset from writing.
                    refresh();
                    userMessage::tell(this, QStringLiteral("格式设计"), why);
                    return;
                }
    // One document step writes every selected object that still exists, then runs keepInBands on
    // the same names inside that step, so both land in one undo step.
    scene_.document().change(binding.what, [&](report::ReportTemplate &layout) {
        for (const QString &name : names)
            if (ReportObject *object = report::findObject(layout, name))
                binding.write(*object);
        report::edit::keepInBands(layout, names);
    }, mergeKey(binding.what, names));
    refresh(); // a value kept inside the band shows as kept
}

// The band is found by the name that is current before the change. After the write, its height is
// raised to at least the band's lowest object, so typing 10 while an object reaches 15 leaves 15,
// which the refresh then shows.
void PropertyPanel::writeBand(const Binding<Band> &binding)
{
    const QString name = scene_.currentBand();
    scene_.document().change(binding.what, [&](report::ReportTemplate &layout) {
        if (Band *band = report::findBand(layout, name)) {
            binding.write(*band);
            band->height = std::max(band->height, report::edit::lowestObject(*band));
        }
    }, mergeKey(binding.what, {name}));
    refresh();
}

// The page index is read before the change and checked again inside it. After the write, every
// object on that page goes to keepInBands. There is no refresh here: the document's changed
// signal, connected in the constructor, refreshes the panel.
void PropertyPanel::writePage(const Binding<ReportPage> &binding)
{
    const int page = scene_.pageIndex();
    scene_.document().change(binding.what, [&](report::ReportTemplate &layout) {
        if (page >= int(layout.pages.size()))
            return;
        // A smaller paper or wider margins leave no object outside its band.
        report::ReportPage &changed = layout.pages[size_t(page)];
        binding.write(changed);
        QStringList all;
        for (const Band &band : changed.bands)
            for (const ReportObject &object : band.objects)
                all << object.name;
        report::edit::keepInBands(layout, all);
    }, mergeKey(binding.what, {QString::number(page)}));
}
