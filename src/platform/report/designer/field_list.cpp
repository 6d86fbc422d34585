/*
 * Fills a tree with one heading per data link and its fields, plus a fixed group for page number,
 * total pages and row count. Each entry keeps its expression under expressionRole, and headings
 * carry none. A double-click or Enter emits insertRequested with the chosen expression. A drag
 * hands that expression over, UTF-8 encoded, under DesignView::fieldMimeType, which
 * DesignView::dropEvent reads back.
 */
#include "platform/report/designer/field_list.h"

#include "platform/report/designer/design_view.h"

#include <QKeyEvent>
#include <QMimeData>

namespace {

constexpr int expressionRole = Qt::UserRole;

} // namespace

FieldList::FieldList(const std::map<QString, QStringList> &links, QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("fieldList"));
    setHeaderLabel(QStringLiteral("字段（双击或拖到格式上）"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // std::map gives its links in key order, so the headings are sorted by link name.
    for (const auto &[link, fields] : links) {
        auto *group = new QTreeWidgetItem(this, {link});
        // Headings are enabled only: they cannot be selected or dragged.
        group->setFlags(Qt::ItemIsEnabled);
        if (fields.isEmpty())
            new QTreeWidgetItem(group, {QStringLiteral("（数据尚未打开，字段不详）")});
        for (const QString &field : fields) {
            auto *item = new QTreeWidgetItem(group, {field});
            // Link orders and field name give [orders."name"].
            item->setData(0, expressionRole, QStringLiteral("[%1.\"%2\"]").arg(link, field));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }
    auto *other = new QTreeWidgetItem(this, {QStringLiteral("其他")});
    other->setFlags(Qt::ItemIsEnabled);
    const std::pair<const char *, const char *> extras[] = {
        {"页码", "第[PAGE#]页"}, {"总页数", "共[TOTALPAGES#]页"}, {"行数", "[COUNT()]"}};
    for (const auto &[label, expression] : extras) {
        auto *item = new QTreeWidgetItem(other, {QString::fromUtf8(label)});
        item->setData(0, expressionRole, QString::fromUtf8(expression));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    expandAll();
    // Headings and the note yield an empty expression, and nothing is emitted for them.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const QString expression = item->data(0, expressionRole).toString();
        if (!expression.isEmpty())
            emit insertRequested(expression);
    });
}

QString FieldList::currentExpression() const
{
    return currentItem() ? currentItem()->data(0, expressionRole).toString() : QString();
}

QMimeData *FieldList::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // Only the first dragged entry counts. Returning null for an entry without an expression means
    // no drag starts.
    if (items.isEmpty() || items.front()->data(0, expressionRole).toString().isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QLatin1String(DesignView::fieldMimeType), items.front()->data(0, expressionRole).toString().toUtf8());
    return data;
}

void FieldList::keyPressEvent(QKeyEvent *event)
{
    // Enter on a heading or the note falls through to the tree's own key handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !currentExpression().isEmpty()) {
        emit insertRequested(currentExpression());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
