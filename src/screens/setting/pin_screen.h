#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppStores;
class PinCodeField;
class QLabel;

// The header row of the PIN screens: a back arrow and "Enter PIN Code", in the accent colour while
// it holds the focus. Select, Enter or a click closes the screen without a result.
class PinHeader : public QWidget
{
    Q_OBJECT
public:
    explicit PinHeader(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {320, 48}; }

Q_SIGNALS:
    void leave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// What the two adult-content PIN screens share: the wave background, the header, the shield, the
// prompt and a masked four-cell PIN field. A screen closes itself; the opener learns of a match
// through the match callback, which runs just before the screen leaves the stack. Every other way
// out (the header, Escape) leaves without a result.
class PinScreen : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kPrompt = "Please enter this 4-digit code";
    static constexpr const char *kWrongPin = "Wrong PIN Code!";

    void setOnMatched(std::function<void()> onMatched) { m_onMatched = std::move(onMatched); }

    QString promptText() const;
    PinCodeField *pinField() const { return m_field; }
    PinHeader *header() const { return m_header; }
    QLineEdit *pinController() const { return m_controller; }
    // True while a complete entry is being checked.
    bool isChecking() const { return m_checking > 0; }

protected:
    PinScreen(AppStores &stores, const QString &objectName, QWidget *parent);
    // Builds the field around `controller` (owned by the screen) and places `fieldHolder`, the
    // field or a wrapper around it, in the column.
    void placeField(QWidget *fieldHolder);
    void createField(QLineEdit *controller);

    // Checks a complete entry off the GUI thread; `wrong` runs when it does not match and the
    // entry is still the one checked.
    void checkEntry(const QString &entry, std::function<void()> wrong);
    void setWrongPrompt();
    void leaveWithoutResult();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    AppStores &m_stores;
    QLineEdit *m_controller = nullptr;
    PinCodeField *m_field = nullptr;

private:
    void finishMatched();

    QWidget *m_background = nullptr;
    PinHeader *m_header = nullptr;
    QLabel *m_prompt = nullptr;
    QWidget *m_column = nullptr;
    std::function<void()> m_onMatched;
    int m_checking = 0;
    quint64 m_generation = 0;
    bool m_done = false;
};
