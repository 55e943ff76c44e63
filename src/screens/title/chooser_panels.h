#pragma once

#include <QWidget>

class BlurredBackdrop;
class QGridLayout;
class QHBoxLayout;
class QLabel;

// The two panels of the link choosers and the season page, side by side over the blurred
// poster: the left one shaded from nearly clear at the top to black, the right one dark.
class ShadedPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ShadedPanel(QWidget *parent = nullptr) : QWidget(parent) {}
    // The shade starts this far below the top (the season page leaves its back button clear).
    void setShadeTop(int top);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_shadeTop = 0;
};

class DarkPanel : public QWidget
{
    Q_OBJECT
public:
    explicit DarkPanel(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};

// What the choosers and the season page stand on: the blurred poster filling `host` and, over
// it, an empty row that takes the panels.
struct ChooserFrame
{
    QGridLayout *grid;
    BlurredBackdrop *backdrop;
    QWidget *panels;
    QHBoxLayout *row;
};
ChooserFrame chooserFrame(QWidget *host);

// A notice of the choosers: white plain text, wrapped and centred.
QLabel *chooserNotice(const QString &text, QWidget *parent);
