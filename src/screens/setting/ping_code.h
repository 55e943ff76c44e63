#pragma once

#include "screens/setting/pin_screen.h"

// The PIN screen for people with the computer's keyboard: the field takes the focus at once and
// any character counts towards the four. A wrong entry keeps its characters, says so in the prompt
// and lets go of the focus; the member focuses the field again to correct it.
class PingCode : public PinScreen
{
    Q_OBJECT
public:
    explicit PingCode(AppStores &stores, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_focused = false;
};
