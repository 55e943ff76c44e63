#include "screens/title/suggestion_card.h"

#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/theme.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/widget_fonts.h"
#include "utils/widgets/year_text_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr char32_t kStar = 0xF005;

// The badges drawn over the picture; it lets every click through to the card.
class CardOverlay : public QWidget
{
public:
    CardOverlay(const MovieInfo &item, QWidget *parent) : QWidget(parent), m_item(item)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    qreal scale = 1;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        const qreal w = width() / scale;
        const qreal h = height() / scale;
        QFont small = Themes::current().textTheme.bodySmall.font;
        small.setPixelSize(10);
        if (m_item.resolution) {
            p.setFont(small);
            const qreal tw = p.fontMetrics().horizontalAdvance(*m_item.resolution) + 4;
            const QRectF badge(5, 2, tw, 15);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xF9, 0x00, 0x00));
            p.drawRoundedRect(badge, 5, 5);
            p.setPen(Qt::white);
            p.drawText(badge, Qt::AlignCenter, *m_item.resolution);
        }
        if (m_item.isAdult == 1) {
            static const QImage adult(Assets::path(QStringLiteral("icon/adult.png")));
            p.drawImage(QRectF(w - 22, 2, 20, 20), adult);
        }
        const QRectF chip(w - 42, h - 17, 40, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::background);
        p.drawRoundedRect(chip, 5, 5);
        p.setFont(WidgetFonts::icons(10, false));
        p.setPen(AppColors::accent);
        p.drawText(chip.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, WidgetFonts::glyph(kStar));
        p.setFont(small);
        p.setPen(Qt::white);
        const QRectF text = chip.adjusted(14, 0, -2, 0);
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(QStringLiteral(" ") + m_item.rating.value_or(QString()), Qt::ElideRight,
                                              int(text.width())));
    }

private:
    MovieInfo m_item;
};

} // namespace

SuggestionCard::SuggestionCard(const MovieInfo &item, QWidget *parent) : QWidget(parent), m_item(item)
{
    setObjectName(QStringLiteral("suggestionCard"));
    setCursor(Qt::PointingHandCursor);
    m_picture = new ImageView(this);
    m_picture->setFit(ImageView::Fit::Fill);
    m_picture->setCornerRadii(10, 10, 0, 0);
    m_picture->setPlaceholderColor(AppColors::background);
    m_picture->setPlaceholderIconVisible(false);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture->setUrl(item.poster.value_or(QString()));
    m_overlay = new CardOverlay(item, this);
    setWindowWidth(900);
}

void SuggestionCard::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    placeChildren();
    update();
}

void SuggestionCard::setWindowWidth(int w)
{
    m_windowWidth = w;
    m_pictureHeight = w / 7.0 * 1.25;
    const qreal titleSize = w * 0.011;
    const int textHeight = 8 + qRound(titleSize * 1.6) * 2 + 6;
    setFixedSize(qRound(w / 8.0 * 1.25), qRound(m_pictureHeight) + textHeight);
    placeChildren();
}

QRectF SuggestionCard::cardRect() const
{
    const qreal s = scale();
    const QSizeF size(width() * s, height() * s);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void SuggestionCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void SuggestionCard::placeChildren()
{
    const QRectF card = cardRect();
    const QRect picture = QRectF(card.topLeft(), QSizeF(card.width(), m_pictureHeight * scale())).toRect();
    m_picture->setGeometry(picture.adjusted(1, 1, -1, 0));
    m_overlay->setGeometry(picture);
    static_cast<CardOverlay *>(m_overlay)->scale = scale();
}

void SuggestionCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect().adjusted(2, 2, -2, -2);
    // Elevation: a shadow that deepens with the selection.
    const int depth = m_selected ? 10 : 1;
    for (int i = depth; i >= 1; i -= 3) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 20));
        p.drawRoundedRect(card.translated(0, i / 2.0).adjusted(-i / 3.0, -i / 3.0, i / 3.0, i / 3.0), 8, 8);
    }
    QColor fill = AppColors::accent;
    fill.setAlphaF(0.05);
    p.setBrush(m_selected ? fill : AppColors::background);
    if (m_selected) {
        p.setPen(QPen(AppColors::accent, 3));
    } else {
        QColor hairline = Qt::white;
        hairline.setAlphaF(0.7);
        p.setPen(QPen(hairline, 0));
    }
    p.drawRoundedRect(card, 8, 8);

    const qreal s = scale();
    const qreal titleSize = m_windowWidth * 0.011 * s;
    QFont titleFont = Themes::current().textTheme.displaySmall.font;
    titleFont.setPixelSize(qMax(1, qRound(titleSize)));
    const qreal top = cardRect().top() + m_pictureHeight * s + 8 * s;
    const QRectF titleRect(card.left() + 5, top, card.width() - 10, titleSize * 1.6);
    p.setFont(titleFont);
    p.setPen(Qt::white);
    p.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(m_item.title.value_or(QString()), Qt::ElideRight, int(titleRect.width())));
    QFont yearFont = Themes::current().textTheme.bodySmall.font;
    yearFont.setPixelSize(qMax(1, qRound(titleSize)));
    p.setFont(yearFont);
    p.setPen(YearTextWidget::defaultColor());
    const QRectF yearRect = titleRect.translated(0, titleRect.height());
    p.drawText(yearRect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(m_item.year.value_or(QString()), Qt::ElideRight, int(yearRect.width())));
}

void SuggestionCard::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SuggestionCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT clicked();
}

void SuggestionCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    Q_EMIT entered();
}
