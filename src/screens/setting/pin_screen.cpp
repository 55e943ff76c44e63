/*
 * Shared body of the PIN screens: a header that leaves, a shield picture, a prompt and a PIN field
 * built around a hidden line edit that a subclass supplies through createField and then positions
 * with placeField. A subclass calls checkEntry with a complete entry; the check's answer either
 * finishes the screen through the match callback and the navigator, or calls the given wrong-entry
 * handler only if that entry is still the current one. A done flag makes the first way out win, so
 * a late match and a header click cannot both close the screen.
 */
#include "screens/setting/pin_screen.h"

#include "provider/app_stores.h"
#include "config/build_settings.h"
#include "routes/navigator.h"
#include "utils/adult_pin.h"
#include "utils/app_colors.h"
#include "utils/theme.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/pin_code_field.h"
#include "utils/widgets/rounded_picture.h"
#include "utils/widgets/wave_background.h"
#include "utils/widgets/widget_fonts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// PinHeader

PinHeader::PinHeader(QWidget *parent) : QWidget(parent)
{
    // Named so the screens' focus and stylesheet code can find the header.
    setObjectName(QStringLiteral("pinHeader"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Select and Enter are handled here, in keyPressEvent, rather than by the shared activation
    // handling.
    ActivationKeys::markHandled(this);
    // The title font is the widget font; paintEvent draws the text with it after the icon.
    setFont(Themes::current().textTheme.titleMedium.font);
}

void PinHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The arrow and text turn accent only while the header holds the focus; the focus handlers
    // repaint for this.
    p.setPen(hasFocus() ? AppColors::accent : QColor(Qt::white));
    p.setFont(WidgetFonts::icons(20));
    // The arrow sits in a 28-pixel cell and the text starts 48 pixels in.
    p.drawText(QRect(8, 0, 28, height()), Qt::AlignCenter, WidgetFonts::glyph(0xF060));
    p.setFont(font());
    p.drawText(QRect(48, 0, width() - 52, height()), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Enter PIN Code"));
}

void PinHeader::keyPressEvent(QKeyEvent *event)
{
    // Repaints on every key so the focus colour stays current.
    update();
    if (ActivationKeys::isActivation(event)) {
        event->accept();
        // Holding the key emits leave only once.
        if (!event->isAutoRepeat())
            Q_EMIT leave();
        return;
    }
    // Other keys are ignored so they reach the parent, where arrow navigation runs.
    event->ignore();
}

void PinHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // Leaving needs the release inside the header, so dragging off it cancels.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT leave();
}

void PinHeader::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void PinHeader::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

// ---------------------------------------------------------------------------------------------
// PinScreen

PinScreen::PinScreen(AppStores &stores, const QString &objectName, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
{
    setObjectName(objectName);
    DirectionalFocus::install(this);
    // Kept so resizeEvent can size it to the page and keep it beneath the rest.
    m_background = buildBackground(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    m_header = new PinHeader;
    // The header's leave goes through leaveWithoutResult, so it does nothing once the screen is
    // done.
    connect(m_header, &PinHeader::leave, this, &PinScreen::leaveWithoutResult);
    layout->addWidget(m_header, 0, Qt::AlignLeft);

    m_column = new QWidget;
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *shield = new RoundedPicture(QStringLiteral("icon/security.png"), QSize(110, 110), 0);
    shield->setObjectName(QStringLiteral("pinShield"));
    column->addWidget(shield, 0, Qt::AlignHCenter);
    // The prompt starts with the standard text; setWrongPrompt replaces it after a wrong entry.
    m_prompt = new QLabel(QString::fromLatin1(kPrompt));
    m_prompt->setObjectName(QStringLiteral("pinPrompt"));
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setFont(Themes::current().textTheme.displaySmall.font);
    QPalette pal = m_prompt->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_prompt->setPalette(pal);
    column->addWidget(m_prompt, 0, Qt::AlignHCenter);
    layout->addWidget(m_column);
    // The stretch keeps the header and column at the top.
    layout->addStretch(1);
}

void PinScreen::createField(QLineEdit *controller)
{
    m_controller = controller;
    // The screen owns the edit; it stays hidden and unfocusable, and the PIN field shows and edits
    // its text.
    m_controller->setParent(this);
    m_controller->hide();
    m_controller->setFocusPolicy(Qt::NoFocus);
    // The field takes the PIN length from AdultPin, the same length the subclasses compare
    // against.
    m_field = new PinCodeField(AdultPin::kLength, m_controller);
    m_field->setObjectName(QStringLiteral("pinField"));
    m_field->setMasked(true);
}

void PinScreen::placeField(QWidget *fieldHolder)
{
    // The cast holds because the constructor gave the column a vertical layout.
    static_cast<QVBoxLayout *>(m_column->layout())->addWidget(fieldHolder, 0, Qt::AlignHCenter);
}

QString PinScreen::promptText() const
{
    return m_prompt->text();
}

void PinScreen::setWrongPrompt()
{
    m_prompt->setText(QString::fromLatin1(kWrongPin));
}

void PinScreen::checkEntry(const QString &entry, std::function<void()> wrong)
{
    // Each check gets a fresh generation number, so an answer can tell if a newer check started
    // after it.
    const quint64 generation = ++m_generation;
    ++m_checking;
    AdultPin::check(entry, BuildSettings::current(), this, [this, generation, entry, wrong](bool matched) {
        // The count drops for every answer, stale ones included, so isChecking goes false only
        // when all are back.
        --m_checking;
        // Once the screen has finished or left, late answers are ignored.
        if (m_done)
            return;
        if (matched) {
            finishMatched();
            return;
        }
        // A later entry has been started, or the entry edited, meanwhile: this answer is stale.
        if (generation == m_generation && m_controller && m_controller->text() == entry && wrong)
            wrong();
    });
}

void PinScreen::finishMatched()
{
    // Set first, so nothing that runs during the callback or removal can finish or leave again.
    m_done = true;
    if (m_onMatched)
        m_onMatched();
    if (Navigator *navigator = Navigator::of(this))
        navigator->remove(this);
}

void PinScreen::leaveWithoutResult()
{
    // After a match or an earlier leave, further requests do nothing.
    if (m_done)
        return;
    m_done = true;
    if (Navigator *navigator = Navigator::of(this))
        navigator->remove(this);
}

void PinScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), AppColors::background);
}

void PinScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The background follows the page's size and stays under the other children.
    m_background->setGeometry(rect());
    m_background->lower();
}
