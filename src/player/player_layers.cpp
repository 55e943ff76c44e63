#include "player/player_layers.h"

#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

PlayerBackButton::PlayerBackButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("playerBackButton"));
    // A pointer's button only: it lies beneath the picture, and the keys belong to the controls
    // over it (their own back button, Escape). Taking tab focus, it was where Qt handed the focus
    // when the page under a new player hid, and Space then left the player.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(50, 50);
    setAccessibleName(QStringLiteral("Back"));
}

void PlayerBackButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor circle = AppColors::background;
    circle.setAlphaF(0.4);
    p.setPen(hasFocus() ? QPen(AppColors::accent, 2) : Qt::NoPen);
    p.setBrush(circle);
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
    QFont icon(QString::fromLatin1(Assets::kIconFontFamily));
    icon.setWeight(QFont::Black); // the solid set
    icon.setPixelSize(20);
    p.setFont(icon);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, QString(QChar(0xF053)));
}

PlayerWatermark::PlayerWatermark(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setObjectName(QStringLiteral("watermark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_font = Themes::current().textTheme.titleSmall.font;
}

QSize PlayerWatermark::fitTo(int windowWidth)
{
    m_font.setPixelSize(std::max(1, int(std::lround(windowWidth * 0.014))));
    const QFontMetricsF metrics(m_font);
    // Room for the outline (half of its width on each side).
    const QSize size(int(std::ceil(metrics.horizontalAdvance(m_text))) + 6, int(std::ceil(metrics.height())) + 6);
    resize(size);
    update();
    return size;
}

void PlayerWatermark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(m_font);
    QPainterPath path;
    path.addText(QPointF(3, 3 + metrics.ascent()), m_font, m_text);
    p.strokePath(path, QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, QColor::fromRgba(0xFFFEF102));
}
