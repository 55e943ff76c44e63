#pragma once

#include <QElapsedTimer>
#include <QWidget>

class AppDialog;
class QTimer;

// An indeterminate circular progress indicator: an arc that grows, shrinks and turns for as
// long as it is shown. It ticks only while visible, so a hidden one costs nothing.
class CircularProgressIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit CircularProgressIndicator(const QColor &color, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {40, 40}; }
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    QTimer *m_ticker;
    QElapsedTimer m_clock;
};

// The waiting dialog of an account operation: the title above a 100 by 100 box holding the
// accent spinner. It has no buttons; only the operation that opened it closes it.
AppDialog *makeLoadingDialog(const QString &title);
