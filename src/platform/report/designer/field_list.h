#pragma once
#include <QTreeWidget>

#include <map>

// The fields of the report's data links, and the page numbers, to be put
// on the report: double-click one (or press Enter) to place it on the
// current band, or drag it to where it should stand.
class FieldList : public QTreeWidget {
    Q_OBJECT
public:
    // Each data link's name with its fields.
    explicit FieldList(const std::map<QString, QStringList> &links, QWidget *parent = nullptr);

    // The expression of the chosen entry; empty when a heading is chosen.
    QString currentExpression() const;

signals:
    void insertRequested(const QString &expression);

protected:
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    void keyPressEvent(QKeyEvent *event) override;
};
