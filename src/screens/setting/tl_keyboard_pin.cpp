/*
 * Builds the PIN screen on PinScreen with a field that takes no input of its own: the field is
 * disabled and ignores the mouse, and sits inside a focusable frame whose keys and clicks this
 * screen filters. Every way into entry goes through openKeyboard, which focuses the frame and
 * opens a numeric KeyboardSheet on m_controller, sized from the window height. The first show
 * opens the sheet once, on the next event-loop turn. Text changes reach pinListener, which waits
 * for a full-length entry, closes the sheet and passes the entry to checkEntry with wrongEntry as
 * its callback.
 */
#include "screens/setting/tl_keyboard_pin.h"

#include "routes/navigator.h"
#include "utils/adult_pin.h"
#include "utils/app_colors.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/keyboard_sheet.h"
#include "utils/widgets/pin_code_field.h"
#include "utils/widgets/toast.h"
#include "utils/widgets/widget_fonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The focus frame around the disabled field: it is what holds the focus, drawn with an accent
// outline while it does.
class PinFieldWrapper : public QWidget
{
public:
    explicit PinFieldWrapper(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pinWrapper"));
        // StrongFocus lets the frame take the focus even though the field inside it is disabled.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        ActivationKeys::markHandled(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Nothing is drawn without focus. The 1-pixel inset keeps the 1.5-wide pen inside the
        // widget.
        if (!hasFocus())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::accent, 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
    void focusInEvent(QFocusEvent *e) override
    {
        // Repaints on each focus change so the outline appears and disappears with it.
        QWidget::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QWidget::focusOutEvent(e);
        update();
    }
};

} // namespace

TlKeyboardPin::TlKeyboardPin(AppStores &stores, QWidget *parent)
    : PinScreen(stores, QStringLiteral("TlKeyboardPin"), parent)
{
    auto *controller = new QLineEdit;
    // The listener sees every change before the field does.
    connect(controller, &QLineEdit::textChanged, this, &TlKeyboardPin::pinListener);
    createField(controller);
    // Because the field is disabled and transparent to the mouse, clicks on it reach the wrapper
    // beneath, and the wrapper's filter opens the sheet.
    m_field->setEnabled(false);
    m_field->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_wrapper = new PinFieldWrapper;
    auto *layout = new QVBoxLayout(m_wrapper);
    // The 8-pixel margins leave room for the focus outline around the field.
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_field);
    // The screen handles the wrapper's keys and clicks in eventFilter below.
    m_wrapper->installEventFilter(this);
    placeField(m_wrapper);
    Navigator::setDefaultFocus(this, m_wrapper);
}

void TlKeyboardPin::showEvent(QShowEvent *event)
{
    PinScreen::showEvent(event);
    // m_opened limits the automatic opening to the first show. Later shows leave the sheet closed
    // until Select, Enter or a click.
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame, as the screen settles.
    QTimer::singleShot(0, this, [this] {
        // Skips the opening if the screen was hidden before the timer fired.
        if (isVisible())
            openKeyboard();
    });
}

void TlKeyboardPin::openKeyboard()
{
    // m_sheet is a QPointer, so it clears when the sheet is destroyed. While it is set, further
    // activations do nothing.
    if (m_sheet)
        return;
    // The field's frame gets the focus back when the sheet closes.
    m_wrapper->setFocus(Qt::OtherFocusReason);
    // The sheet's callback ignores its argument.
    m_sheet = KeyboardSheet::open(this, m_controller, [](bool) {});
    // If open returns null, there is no keyboard to configure.
    if (!m_sheet)
        return;
    VirtualKeyboardWidget *keyboard = m_sheet->keyboard();
    keyboard->setKeyboardType(VirtualKeyboardWidget::KeyboardType::Numeric);
    const qreal h = window()->height();
    // Both sizes follow the window height; on a 1080-pixel window they are 324 and 432.
    keyboard->setKeyboardSize(h * 0.3, h * 0.4);
}

void TlKeyboardPin::pinListener(const QString &text)
{
    // Shorter text does nothing. This includes the empty text that clear() in wrongEntry sends
    // through here.
    if (text.size() < AdultPin::kLength)
        return;
    // Digits arrive only through the sheet; a complete entry closes it.
    if (m_sheet)
        m_sheet->closeSheet();
    // The callback passed to checkEntry is what runs for a rejected entry.
    checkEntry(text, [this] { wrongEntry(); });
}

void TlKeyboardPin::wrongEntry()
{
    // Toast::show may return null; only a toast that is shown gets the name and the four-second
    // duration.
    if (Toast *toast = Toast::show(this, QString::fromLatin1(kWrongPin))) {
        toast->setObjectName(QStringLiteral("wrongPinToast"));
        toast->setDuration(kWrongToastMs);
    }
    // Clearing the controller emits an empty textChanged, which pinListener ignores at its length
    // check.
    m_controller->clear();
    m_wrapper->setFocus(Qt::OtherFocusReason);
    setWrongPrompt();
}

bool TlKeyboardPin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_wrapper) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Activation keys are consumed even when auto-repeated, but only the first press opens
            // the sheet.
            if (ActivationKeys::isActivation(key)) {
                if (!key->isAutoRepeat())
                    openKeyboard();
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Other buttons fall through to PinScreen.
            if (mouse->button() == Qt::LeftButton) {
                openKeyboard();
                return true;
            }
        }
    }
    return PinScreen::eventFilter(watched, event);
}
