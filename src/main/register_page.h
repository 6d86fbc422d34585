#pragma once
#include "main/main_page.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class BoundPanel;
class DataGrid;
class QFrame;
class QPushButton;

// What the three register pages (houses, tenants, payees) have in common:
// the list fills the page, the edit panel stands under it and the button
// bar at the bottom. While browsing the panel is empty and locked; while a
// record is added or modified the list turns silver and takes no clicks,
// and "保存" appears at the first change in the panel. Escape cancels an
// edit and Enter saves it, as the bar's buttons do.
class RegisterPage : public MainPage {
    Q_OBJECT
public:
    // Prints or exports a page's list under a title; the main window
    // supplies them.
    using ListOutput = std::function<void(DataGrid &list, const QString &title)>;
    ListOutput printList;
    ListOutput exportList;

protected:
    RegisterPage(TDM1 &dataModule, const char *pageName, QWidget *parent);

    // Stacks the list, the panel (at its fixed height) and the bar.
    void arrange(DataGrid *list, BoundPanel *panel, int panelHeight, QFrame *bar);

    struct BarButton {
        QPushButton *&button;
        const char *name;
        const char *caption;
        int x;
        int width;
        std::function<void()> click;
    };
    // Places the buttons on the bar at their x, all of one height.
    static void addButtons(QFrame *bar, std::initializer_list<BarButton> buttons);

    // Shows `save` at the first change of any input control of the panel,
    // by the user or by the program.
    static void revealOnChange(BoundPanel &panel, QPushButton *save);

    // The bar and the list in a state: 0 browse, 1 modify, 2 add; any
    // other state changes nothing. "保存" is hidden in every state.
    struct StateControls {
        DataGrid *list;
        QPushButton *save;
        QPushButton *cancel;
        std::vector<QPushButton *> browseOnly;
    };
    static void showState(int state, const StateControls &controls);

    // A caption to the left of its input control, which takes the place
    // and width given; the caption ends just before it.
    struct PanelField {
        const char *caption;
        QWidget *control;
        int x;
        int y;
        int width;
    };
    static void placeFields(QWidget *panel, std::initializer_list<PanelField> fields);

    // The page's edit, for the keyboard.
    virtual bool isEditing() const = 0;
    virtual QPushButton *saveButton() const = 0;
    virtual void cancelEditing() = 0;

    void keyPressEvent(QKeyEvent *event) override;
};
