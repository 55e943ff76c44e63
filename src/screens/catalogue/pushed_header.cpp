#include "screens/catalogue/pushed_header.h"

#include "utils/theme.h"
#include "utils/widgets/focus_look.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/widget_fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kTopStopHeight = 10;
constexpr int kSquare = 50;
constexpr int kMargin = 10;
const QColor kBackFill(0xFE, 0xF1, 0x02);
const QColor kChevron(0x80, 0x82, 0x84);

} // namespace

// The yellow square with the chevron; it keeps its box and is drawn scaled, so a change of
// selection never moves the title beside it.
class PushedHeader::BackFace : public QWidget
{
public:
    explicit BackFace(PushedHeader *header)
        : QWidget(nullptr)
        , m_header(header)
    {
        setFixedSize(kSquare + 2 * kMargin, kSquare + 2 * kMargin);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Back"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        const qreal s = m_header->backScale();
        p.translate(c);
        p.scale(s, s);
        p.translate(-c);
        const QRectF square(kMargin, kMargin, kSquare, kSquare);
        p.setPen(Qt::NoPen);
        p.setBrush(kBackFill);
        p.drawRoundedRect(square, 15, 15);
        p.setFont(WidgetFonts::icons(16, true));
        p.setPen(kChevron);
        p.drawText(square, Qt::AlignCenter, WidgetFonts::glyph(0xF053)); // chevron-left
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QWidget::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && m_header->onBack)
            m_header->onBack(false);
    }

private:
    PushedHeader *m_header;
};

PushedHeader::PushedHeader(const QString &title, bool topFocusStop, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pushedHeader"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (topFocusStop) {
        // Invisible and inert: Select on it does nothing. Up from the back button does not come
        // here (nothing would be drawn focused); a focus that lands here goes down by Down.
        m_topStop = new RemoteFocusContainer(nullptr, this);
        m_topStop->setObjectName(QStringLiteral("topFocusStop"));
        m_topStop->setFixedHeight(kTopStopHeight);
        m_topStop->setFocusPolicy(Qt::StrongFocus);
        m_topStop->installEventFilter(this);
        column->addWidget(m_topStop);
    }

    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("headerRow"));
    row->setFixedHeight(kSquare + 2 * kMargin);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 0, 0, 0);
    line->setSpacing(0);

    m_face = new BackFace(this);
    m_back = new RemoteFocusContainer(m_face, row);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setFocusPolicy(Qt::StrongFocus);
    m_back->setFixedSize(m_face->size());
    FocusLook::set(m_back, false);
    m_back->setOnActivate([this] {
        m_keyed = true;
        if (onBack)
            onBack(true);
    });
    m_back->installEventFilter(this);
    m_back->setOnFocus([this](bool) {
        if (onBackKey)
            onBackKey();
    });
    line->addWidget(m_back, 0, Qt::AlignVCenter);

    m_title = new QLabel(title, row);
    m_title->setObjectName(QStringLiteral("headerTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(Themes::current().textTheme.titleMedium.font);
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(pal);
    line->addWidget(m_title, 1);
    column->addWidget(row);
}

bool PushedHeader::eventFilter(QObject *watched, QEvent *event)
{
    // Only a key pressed here counts: the release of the key that opened the page lands on
    // whichever control the page was opened with.
    if (event->type() == QEvent::KeyPress && (watched == m_back || watched == m_topStop))
        m_keyed = true;
    return QWidget::eventFilter(watched, event);
}

void PushedHeader::setBackSelected(bool selected)
{
    if (selected == m_backSelected)
        return;
    m_backSelected = selected;
    FocusLook::set(m_back, selected);
    m_face->update();
}
