#pragma once

#include "screens/auth/form/form_controls.h"

// The top bar of the recovery screens: a back arrow and the title "Forgotten password", both
// in the accent colour while the bar holds the focus, white otherwise. The bar is one focusable
// control; a click counts on the arrow only.
class RecoveryTopBar : public FormButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr int kArrowSize = 30;

    explicit RecoveryTopBar(QWidget *parent = nullptr);

    QColor color() const;
    QRect arrowRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
