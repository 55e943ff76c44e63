/*
 * The payment history page: a header with a round back control, above a scrolling column with one
 * card per entry that AppProvider holds. Every change notified by the provider rebuilds the whole
 * column. The rebuild keeps the focused card's position and the selection key, which names the
 * last highlighted control ("backbtn" or a card index) and decides which outlines are drawn. Each
 * card sits inside a remote-focus container that takes the focus for it. Activating a container or
 * clicking its card pushes a PaymentDetail built from that entry onto the Navigator; the back
 * control pops the page.
 */
#include "screens/payment_form/payment_history.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "utils/widgets/pull_to_refresh.h"
#include "screens/payment_form/payment_detail.h"
#include "screens/payment_form/payment_widgets.h"
#include "utils/app_colors.h"
#include "utils/scroll_behavior.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/widget_fonts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A one-line label that cuts its text with an ellipsis when the room runs out.
class ElidedLabel : public QLabel
{
public:
    // The full text is kept apart from the shown one, and is also exposed as the tooltip and a
    // fullText property, because the label's own text is the cut version.
    ElidedLabel(const QString &text, QWidget *parent = nullptr) : QLabel(parent), m_full(text)
    {
        setTextFormat(Qt::PlainText);
        // A minimum width of one lets the layout shrink the label below its text's width; that is
        // what makes the cut happen.
        setMinimumWidth(1);
        setToolTip(text);
        setProperty("fullText", text);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Recomputed on each resize from the full text, so widening the card brings back
        // characters that a narrower width had cut.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// PaymentHistoryCard

PaymentHistoryCard::PaymentHistoryCard(const PaymentInfoData &entry, QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("paymentCard"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 10, 2);
    row->setSpacing(12);
    auto *thumbnail = new ImageView;
    thumbnail->setObjectName(QStringLiteral("cardThumbnail"));
    thumbnail->setFit(ImageView::Fit::Fill);
    thumbnail->setFixedWidth(kThumbnailWidth);
    thumbnail->setCornerRadii(8, 0, 0, 8);
    // An absent screenshot passes an empty URL to the thumbnail.
    thumbnail->setUrl(entry.screenshot.value_or(QString()));
    row->addWidget(thumbnail);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 8, 0, 6);
    column->setSpacing(2);
    const QFont body = WidgetFonts::poppins(13);
    // A missing id leaves the label as the prefix alone.
    column->addWidget(PaymentLook::label(
        QStringLiteral("Transaction No/ID : ") + (entry.id ? QString::number(*entry.id) : QString()), body,
        Qt::white, QStringLiteral("cardTransaction")));
    column->addWidget(PaymentLook::label(entry.packageName.value_or(QString()), WidgetFonts::poppins(14, QFont::DemiBold),
                                         AppColors::accent, QStringLiteral("cardPackage")));
    column->addWidget(PaymentLook::label(PaymentLook::amountText(entry.amount), body, Qt::white,
                                         QStringLiteral("cardAmount")));
    column->addWidget(PaymentLook::label(entry.platformTitle.value_or(QString()), body, AppColors::secondaryText,
                                         QStringLiteral("cardPlatform")));
    column->addStretch(1);
    // The status is the only elided field. It sits at the bottom right, after the stretch, in the
    // colour getColors picks for it.
    auto *status = new ElidedLabel(entry.status.value_or(QString()));
    status->setObjectName(QStringLiteral("cardStatus"));
    status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->setFont(PaymentLook::withMyanmar(WidgetFonts::poppins(13, QFont::DemiBold)));
    // The same role and palette set-up as PaymentLook::label, done by hand here because this is an
    // ElidedLabel.
    status->setForegroundRole(QPalette::WindowText);
    QPalette pal = status->palette();
    pal.setColor(QPalette::WindowText, PaymentLook::getColors(entry.status));
    status->setPalette(pal);
    column->addWidget(status);
    row->addLayout(column, 1);
}

void PaymentHistoryCard::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void PaymentHistoryCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(AppColors::darkGrey);
    // Only a selected card has an outline. The pen is 2 pixels wide and the rect is inset by one,
    // so the outline stays inside the widget.
    p.setPen(m_selected ? QPen(AppColors::accent, 2) : Qt::NoPen);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

// ---------------------------------------------------------------------------------------------
// PaymentHistory

PaymentHistory::PaymentHistory(AppStores &stores, QWidget *parent) : QWidget(parent), m_stores(stores)
{
    setObjectName(QStringLiteral("PaymentHistory"));
    setFocusPolicy(Qt::StrongFocus);
    DirectionalFocus::install(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("header"));
    header->setFixedHeight(64);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 0, 16, 0);
    headerRow->setSpacing(10);
    m_back = new PaymentBackButton(PaymentBackButton::Look::Round);
    // Any key press or release on the back control makes it the selection, which switches it to
    // its enlarged accent look.
    m_back->setOnKeyEvent([this] { setSelectionKey(QStringLiteral("backbtn")); });
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        // Without a Navigator above the page, the click does nothing.
        if (Navigator *navigator = Navigator::of(this))
            navigator->maybePop();
    });
    headerRow->addWidget(m_back);
    headerRow->addWidget(PaymentLook::label(QStringLiteral("Payment History"), WidgetFonts::poppins(20, QFont::Bold),
                                            Qt::white, QStringLiteral("headerTitle")),
                         1);
    layout->addWidget(header);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("historyList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(PaymentLook::scrollAreaStyle());
    m_list = new QWidget;
    m_list->setObjectName(QStringLiteral("historyCards"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(16, 4, 16, 16);
    m_listLayout->setSpacing(10);
    // The trailing stretch keeps a short list at the top; rebuild inserts the cards ahead of it by
    // index.
    m_listLayout->addStretch(1);
    m_scroll->setWidget(m_list);
    layout->addWidget(m_scroll, 1);
    MyCustomScrollBehavior::apply(m_scroll);

    AppProvider &provider = app();
    // The indicator goes at once; the list changes when the answer notifies.
    m_pull = new PullToRefresh(m_scroll, [this] { app().getPaymentHistories(); });
    // Connected before the request below, so its answer is caught by rebuild. Any change the
    // provider notifies triggers a rebuild, not only changes to the history.
    connect(&provider, &Store::changed, this, &PaymentHistory::rebuild);
    // Shows what the provider already holds, possibly an empty list, before the fresh answer
    // arrives.
    rebuild();
    provider.getPaymentHistories();
}

PaymentHistory::~PaymentHistory() = default;

AppProvider &PaymentHistory::app() const
{
    return m_stores.get<AppProvider>();
}

QList<PaymentHistoryCard *> PaymentHistory::cards() const
{
    QList<PaymentHistoryCard *> out;
    // Boxes already deleted read as null through QPointer and are skipped. Each live box wraps the
    // card that rebuild created for it.
    for (const QPointer<RemoteFocusContainer> &box : m_cards) {
        if (box)
            out << static_cast<PaymentHistoryCard *>(box->child());
    }
    return out;
}

void PaymentHistory::rebuild()
{
    // The focused card keeps the focus across a rebuild, by its place in the list.
    int focusedIndex = -1;
    // The loop keeps the last index found. -1 means no card held the focus, and the focus is then
    // left alone.
    for (int i = 0; i < m_cards.size(); ++i) {
        if (m_cards.at(i) && m_cards.at(i)->containsFocus())
            focusedIndex = i;
    }
    for (const QPointer<RemoteFocusContainer> &box : std::as_const(m_cards)) {
        if (box) {
            // Hidden at once because deleteLater waits for the event loop; until then the old
            // boxes stay in the layout but take no room.
            box->hide();
            box->deleteLater();
        }
    }
    m_cards.clear();

    const QList<PaymentInfoData> &entries = app().paymentHistories();
    for (int i = 0; i < entries.size(); ++i) {
        auto *card = new PaymentHistoryCard(entries.at(i));
        auto *box = new RemoteFocusContainer(card);
        box->setObjectName(QStringLiteral("paymentCardBox"));
        box->setProperty("cardIndex", i);
        const QString key = QString::number(i);
        // The key is the card's index as text, so a selection survives a rebuild by position. For
        // example, if "2" was selected, the card now at index 2 is outlined after a refresh.
        box->setOnFocus([this, key](bool) { setSelectionKey(key); });
        // Both activation paths capture the index, not the entry; openDetail reads the entry from
        // the provider when it runs.
        box->setOnActivate([this, i] { openDetail(i); });
        connect(card, &QAbstractButton::clicked, this, [this, i] { openDetail(i); });
        card->setSelected(m_selectionKey == key);
        // Inserting at index i places the card ahead of the stretch and of any hidden old boxes
        // still waiting for deletion.
        m_listLayout->insertWidget(i, box);
        m_cards << box;
    }
    if (focusedIndex >= 0) {
        // Focus returns to the same position, clamped to the new length. If card 5 had it and
        // three cards remain, card 2 gets it; with no cards left, it goes to the back control.
        if (!m_cards.isEmpty())
            m_cards.at(qMin(focusedIndex, int(m_cards.size()) - 1))->setFocus(Qt::OtherFocusReason);
        else
            m_back->setFocus(Qt::OtherFocusReason);
    }
}

void PaymentHistory::setSelectionKey(const QString &key)
{
    if (key == m_selectionKey)
        return;
    m_selectionKey = key;
    // At most one control is outlined: none for an empty key or for an index that has no card.
    m_back->setSelected(key == QLatin1String("backbtn"));
    for (int i = 0; i < m_cards.size(); ++i) {
        if (m_cards.at(i))
            static_cast<PaymentHistoryCard *>(m_cards.at(i)->child())->setSelected(key == QString::number(i));
    }
}

void PaymentHistory::openDetail(int index)
{
    const QList<PaymentInfoData> &entries = app().paymentHistories();
    // The index is checked against the list as it stands now, which may differ from the list when
    // the card was built.
    if (index < 0 || index >= entries.size())
        return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The entry as it is now: a refresh while the details are open must not change them.
    navigator->push(new PaymentDetail(m_stores, entries.at(index)));
}

void PaymentHistory::keyPressEvent(QKeyEvent *event)
{
    // Only while the page itself holds the focus (as it opens): the first arrow picks a control.
    if (hasFocus()) {
        if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right) {
            // The first box is checked through its QPointer. With no live first card, Down goes to
            // the back control instead.
            if (!m_cards.isEmpty() && m_cards.first()) {
                m_cards.first()->setFocus(Qt::TabFocusReason);
                // Scrolls the list so the newly focused first card is in view.
                m_scroll->ensureWidgetVisible(m_cards.first());
            } else {
                m_back->setFocus(Qt::TabFocusReason);
            }
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Left) {
            m_back->setFocus(Qt::TabFocusReason);
            event->accept();
            return;
        }
    }
    // Keys that travel up from a focused child find hasFocus false and get the base handling.
    QWidget::keyPressEvent(event);
}
