#pragma once
#include "platform/report/report_template.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class DesignScene;
class QFormLayout;
class QLabel;
class QStackedWidget;

// The properties of what is selected: the objects (all of them change
// together; the first one's values are shown), else the current band, else
// the page. Every change is a step of the document.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    PropertyPanel(DesignScene &scene, const QStringList &dataLinks, QWidget *parent = nullptr);

    // Shows the page's properties until something is selected again.
    void showPage();
    void refresh();

private:
    // One control of a form: how it shows a value and how its value is
    // written back. `show` leaves a control alone that already shows the
    // value, so typing into it is never disturbed.
    template <typename Item>
    struct Binding {
        QString what; // the undo menu's words
        std::function<void(const Item &)> show;
        std::function<void(Item &)> write;
        // Why the value in the control may not be written to this item;
        // empty, or none: it may.
        std::function<QString(const Item &)> refuse = {};
    };

    QWidget *objectForm();
    QWidget *bandForm();
    QWidget *pageForm();
    template <typename Item, typename Editor, typename Signal>
    void bind(std::vector<Binding<Item>> &bindings, QFormLayout *form, const QString &label, Editor *editor,
              Signal changed, Binding<Item> binding);
    void writeObjects(const Binding<report::ReportObject> &binding);
    void writeBand(const Binding<report::Band> &binding);
    void writePage(const Binding<report::ReportPage> &binding);
    int mergeKey(const QString &what, const QStringList &names) const;

    DesignScene &scene_;
    QStringList dataLinks_;
    QStackedWidget *forms_;
    QLabel *objectTitle_ = nullptr, *bandTitle_ = nullptr;
    std::vector<Binding<report::ReportObject>> objectBindings_;
    std::vector<Binding<report::Band>> bandBindings_;
    std::vector<Binding<report::ReportPage>> pageBindings_;
    std::vector<QWidget *> textOnly_, linesOnly_, masterOnly_;
    bool pageShown_ = false;
    bool filling_ = false;
};
