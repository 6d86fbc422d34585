#pragma once
#include <QRect>
#include <QString>
#include <QWidget>

class DataGrid;
class GridPrinter;
class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDM1;

// The report window's whole content: its title bar, the query conditions,
// the buttons and the grid of the bills found, with their sums. It lists
// the bills of a range of issue or rental dates, narrowed by bill number,
// issuer, payee, address and remark; prints and exports what it lists.
class TBaseFrame : public QWidget {
    Q_OBJECT
public:
    explicit TBaseFrame(TDM1 &dataModule, QWidget *parent = nullptr);
    ~TBaseFrame() override;

    // Title bar (B_Panel6).
    QWidget *B_Panel6;
    QWidget *B_Image9;
    QWidget *B_Panel9;
    QWidget *B_Image10;
    QLabel *B_Label2;
    QWidget *B_Image11;
    QToolButton *B_SpeedButton3; // 最大化
    QToolButton *B_SpeedButton1; // 关闭

    // Body (B_Panel8).
    QWidget *B_Panel8;
    QGroupBox *GroupBox3;
    QGroupBox *GroupBox5;
    QDateTimeEdit *DateTimePicker1;
    QDateTimeEdit *DateTimePicker3;
    QGroupBox *RadioGroup1;
    QButtonGroup *RadioGroup1Items;
    QGroupBox *GroupBox1;
    QLineEdit *Edit1;
    QComboBox *ComboBox2;
    QComboBox *ComboBox3;
    QComboBox *ComboBox1;
    QLineEdit *Edit2;
    QWidget *B_Panel11;
    QPushButton *B_BitBtn4; // 查询
    QPushButton *B_BitBtn1; // 打印...
    QPushButton *B_BitBtn3; // 导出Excel
    QPushButton *B_BitBtn5; // 关闭
    DataGrid *DBGridEh1;
    GridPrinter *PrintDBGridEh1;
    QWidget *B_Panel7;

    // The dates of the last query as they were written into it; empty
    // until the first query.
    const QString &reportStartText() const { return startText_; }
    const QString &reportEndText() const { return endText_; }
    bool isMaximised() const { return maximised_; }

    // 查询: the bills under the conditions; the grid and its sums show them.
    void B_BitBtn4Click();
    // 打印...: the grid through the print preview, landscape, with the
    // title and the dates of the last query.
    void B_BitBtn1Click();
    // 导出Excel.
    void B_BitBtn3Click();
    void DBGridEh1TitleClick(int column);
    // 最大化: the window covers the screen's free area, or goes back to
    // where it was.
    void B_SpeedButton3Click();
    // The window closes.
    void B_SpeedButton1Click();

signals:
    void maximisedChanged(bool maximised);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTitleBar();
    void buildQueryGroups(QWidget *body);
    void buildButtonRow(QWidget *body);
    void fillChoices();
    void layOut();
    // A double-click on the title maximises; a press on the right
    // piece's top right corner closes.
    bool titleMouse(QObject *piece, const QEvent &event);

    TDM1 &dm;
    QWidget *body_ = nullptr;
    QString startText_;
    QString endText_;
    bool maximised_ = false;
    QRect savedBounds_;
};
