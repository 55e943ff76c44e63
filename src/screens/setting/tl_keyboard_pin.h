#pragma once

#include "screens/setting/pin_screen.h"

#include <QPointer>

#include "utils/widgets/keyboard_sheet.h"

// The PIN screen for people without a keyboard: the field takes no typing; the numeric on-screen
// keyboard opens in a sheet by itself when the screen shows and again on Select, Enter or a click
// on the field. A complete entry closes the sheet; a wrong one shows "Wrong PIN Code!" for four
// seconds, empties the field and gives it the focus.
class TlKeyboardPin : public PinScreen
{
    Q_OBJECT
public:
    static constexpr int kWrongToastMs = 4000;

    explicit TlKeyboardPin(AppStores &stores, QWidget *parent = nullptr);

    QWidget *fieldWrapper() const { return m_wrapper; }
    KeyboardSheet *sheet() const { return m_sheet; }
    void openKeyboard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void pinListener(const QString &text);
    void wrongEntry();

    QWidget *m_wrapper = nullptr;
    QPointer<KeyboardSheet> m_sheet;
    bool m_opened = false;
};
