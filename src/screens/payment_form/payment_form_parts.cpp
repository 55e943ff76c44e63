/*
 * Three parts of the payment form: a drop-down chooser, the focusable frame around the transaction
 * entry, and the screenshot box. The chooser and the frame read keys from the keyboard or remote
 * themselves and ignore the ones they don't use, so those keys reach the parent and the form can
 * move the focus. Both report through focusLook whether the outlined box around them is lit for
 * them. The screenshot box reads its picture once per change of path, shrunk while reading, and
 * fits it into its own rect at each paint.
 */
#include "screens/payment_form/payment_form_parts.h"

#include "screens/payment_form/payment_widgets.h"
#include "utils/app_colors.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/frame_typing.h"
#include "utils/widgets/widget_fonts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// PaymentChooser

PaymentChooser::PaymentChooser(const QString &placeholder, QWidget *parent) : QComboBox(parent)
{
    setPlaceholderText(placeholder);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // withMyanmar keeps Poppins first and adds fallbacks, so item texts in Myanmar script still
    // render.
    setFont(PaymentLook::withMyanmar(WidgetFonts::poppins(15)));
    setIconSize(QSize(28, 28));
    setMinimumHeight(40);
    ActivationKeys::markHandled(this);
    // Qt's default list of a combo box draws its rows as menu entries, which the style sheet's
    // selection colours never reach: the row under the cursor looked like every other one. A
    // plain item delegate draws them as list rows, in the colours below.
    setItemDelegate(new QStyledItemDelegate(this));
    setStyleSheet(QStringLiteral(
        "QComboBox { background: transparent; color: white; border: none; padding: 2px 6px; }"
        "QComboBox:disabled { color: #A7B3CA; }"
        "QComboBox QAbstractItemView { background: #37393F; color: white; outline: none;"
        " selection-background-color: #FEF102; selection-color: #1F2022; }"
        "QComboBox QAbstractItemView::item { min-height: 30px; padding: 0 6px; border: none; }"
        "QComboBox QAbstractItemView::item:selected { background: #FEF102; color: #1F2022; }"));
    QPalette pal = palette();
    // The placeholder shown while nothing is chosen takes secondaryText from the palette.
    pal.setColor(QPalette::PlaceholderText, AppColors::secondaryText);
    setPalette(pal);
    // The filter on the popup's view is what lets eventFilter turn the remote's Select into Return
    // inside the open list.
    view()->installEventFilter(this);
}

QStringList PaymentChooser::itemTexts() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

bool PaymentChooser::focusLook() const
{
    const auto *box = qobject_cast<const OutlinedBox *>(parentWidget());
    // Without an OutlinedBox parent, focus alone counts; inside one, the chooser looks focused
    // only while the box's outline is the accent colour.
    return hasFocus() && (!box || box->outlineColor() == AppColors::accent);
}

void PaymentChooser::showPopup()
{
    QComboBox::showPopup();
    // With nothing chosen the list would open without a highlighted row (the list makes its
    // first row current without drawing it), and the member could not see where Enter would
    // land: the current row, or the first one, is drawn as the cursor then.
    QAbstractItemView *list = view();
    QItemSelectionModel *selection = list ? list->selectionModel() : nullptr;
    // Only when the list has rows and nothing is selected: an existing selection is left alone. If
    // the view's current index is invalid too, row 0 of the model column under the root index is
    // selected.
    if (count() > 0 && selection && !selection->hasSelection()) {
        const QModelIndex current = list->currentIndex();
        selection->setCurrentIndex(current.isValid() ? current : model()->index(0, modelColumn(), rootModelIndex()),
                                   QItemSelectionModel::ClearAndSelect);
    }
}

void PaymentChooser::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Select:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        // Auto-repeat is skipped so a held key opens the list once. A disabled chooser still
        // accepts the key, so the key goes nowhere else.
        if (!event->isAutoRepeat() && isEnabled())
            showPopup();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The form's traversal moves on; the choice stays what the member picked.
        event->ignore();
        return;
    default:
        // Other keys, such as typed letters, keep QComboBox's own handling.
        QComboBox::keyPressEvent(event);
    }
}

void PaymentChooser::wheelEvent(QWheelEvent *event)
{
    // Ignoring passes the wheel to the parent, so the chosen value never changes while the member
    // scrolls.
    event->ignore();
}

bool PaymentChooser::eventFilter(QObject *watched, QEvent *event)
{
    // The open list picks on Enter only; the remote's Select must pick the same way.
    if (watched == view() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Select) {
            // The made-up Return keeps the original modifiers and goes straight to the view.
            // Returning true swallows the Select, so the view never sees it.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, key->modifiers());
            QApplication::sendEvent(view(), &enter);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void PaymentChooser::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Emitted after the base handler, so a slot that reads hasFocus or focusLook already sees the
    // new state.
    Q_EMIT focusChanged(true);
}

void PaymentChooser::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}

// ---------------------------------------------------------------------------------------------
// TransactionFrame

TransactionFrame::TransactionFrame(QWidget *parent) : QWidget(parent)
{
    // StrongFocus makes the frame a stop of its own, apart from the entry inside it.
    setFocusPolicy(Qt::StrongFocus);
    ActivationKeys::markHandled(this);
    m_entry = new QLineEdit;
    m_entry->setObjectName(QStringLiteral("transactionEntry"));
    m_entry->setFrame(false);
    m_entry->setFont(PaymentLook::withMyanmar(WidgetFonts::poppins(14)));
    m_entry->setMinimumHeight(36);
    m_entry->setStyleSheet(PaymentLook::entryStyle());
    ActivationKeys::markHandled(m_entry);
    QPalette pal = m_entry->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::white);
    // Text, placeholder and base colours come from the palette, because entryStyle sets no colour.
    pal.setColor(QPalette::PlaceholderText, QColor(0x4C, 0xAF, 0x50));
    m_entry->setPalette(pal);
    // The box starts dark grey; focusLook is true only after its outline has been set to the
    // accent colour.
    m_box = new OutlinedBox(m_entry, AppColors::darkGrey);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
}

bool TransactionFrame::containsFocus() const
{
    const QWidget *focus = QApplication::focusWidget();
    // True for the frame and for any descendant, which includes the entry inside the box.
    return focus && (focus == this || isAncestorOf(focus));
}

bool TransactionFrame::focusLook() const
{
    return hasFocus() && m_box->outlineColor() == AppColors::accent;
}

void TransactionFrame::keyPressEvent(QKeyEvent *event)
{
    // Typing on the frame types into the entry, nothing waits for Enter first.
    if (hasFocus() && FrameTyping::forward(event, m_entry))
        return;
    // Keys that reach the frame while the entry holds the focus skip the forwarding above and go
    // only to the handler.
    if (m_keyHandler && m_keyHandler(event)) {
        event->accept();
        return;
    }
    // Keys that nobody handled are ignored, so they travel on to the frame's parent.
    event->ignore();
}

// ---------------------------------------------------------------------------------------------
// ScreenshotBox

ScreenshotBox::ScreenshotBox(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    m_text = PaymentLook::label(QString(), WidgetFonts::poppins(14), Qt::white,
                                QStringLiteral("screenshotText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_text);
}

void ScreenshotBox::setImagePath(const QString &path)
{
    // The same path again neither reloads the file nor repaints.
    if (path == m_path)
        return;
    m_path = path;
    // The old picture is dropped first. A path that cannot be read as a picture then leaves
    // m_image null, and paintEvent draws only the empty box.
    m_image = QImage();
    if (!path.isEmpty()) {
        QImageReader reader(path);
        // Auto-transform applies the file's orientation tag, so a photo taken sideways is shown
        // upright.
        reader.setAutoTransform(true);
        // A screenshot is shown 300 pixels high: no need to hold a phone's full resolution.
        const QSize full = reader.size();
        // Only pictures taller than 600 pixels are shrunk, to fit 1200 by 600 with their aspect
        // kept. For example, a 1080 by 2400 screenshot is read as 270 by 600.
        if (full.isValid() && full.height() > 2 * kHeight)
            reader.setScaledSize(full.scaled(QSize(4 * kHeight, 2 * kHeight), Qt::KeepAspectRatio));
        m_image = reader.read();
    }
    // The text hides as soon as any path is set, even if reading failed.
    m_text->setVisible(path.isEmpty());
    update();
}

void ScreenshotBox::setText(const QString &text)
{
    m_text->setText(text);
}

QString ScreenshotBox::text() const
{
    // With a path set and the label hidden, the box reports no text.
    return m_text->isVisible() || m_path.isEmpty() ? m_text->text() : QString();
}

void ScreenshotBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppColors::darkGrey, 1.5));
    p.setBrush(AppColors::darkerGrey);
    // The one-pixel inset keeps the 1.5-pixel outline inside the widget's rect.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    if (m_image.isNull())
        return;
    // The picture is fitted inside an 8-pixel inset and centred. In a 400 by 300 box the area is
    // 384 by 284, so a 270 by 600 image becomes 127 by 284, drawn at x 136.
    const QRect area = rect().adjusted(8, 8, -8, -8);
    const QSize fitted = m_image.size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.x() + (area.width() - fitted.width()) / 2,
                       area.y() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_image);
}
