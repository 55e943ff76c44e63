/*
 * Builds the details overlay and drives its keyboard scrolling and closing. The widget covers its
 * whole parent, but paintEvent fills only panelRect and resizeEvent moves the scroll box there.
 * The left 60 % therefore stays see-through, and a press there counts as outside. Up and Down go
 * through scrollTo, which animates the scroll bar's value, and close hands the reason to the
 * owner's callback no more than once.
 */
#include "screens/title/details_panel.h"

#include "routes/navigator.h"
#include "screens/title/title_style.h"
#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/theme.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// This is the distance one Up press moves. It is also the room Down needs before it takes
// m_downStep instead of jumping to the end.
constexpr int kStep = 100;

QLabel *paragraph(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

} // namespace

DetailsPanel::DetailsPanel(const QString &overview, const QString &directors, const QString &tags, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("detailsPanel"));
    setFocusPolicy(Qt::StrongFocus);
    setProperty("handlesArrowKeys", true);
    // Escape closes the panel through its owner, which knows where the focus goes next.
    setProperty(Navigator::kHandlesBackKeysProperty, true);
    // The area outside the panel is not cleared before painting, so the page stays visible there.
    setAttribute(Qt::WA_NoSystemBackground);
    setStyleSheet(TitleStyle::scrollBars());

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("detailsPanelBox"));
    auto *outer = new QVBoxLayout(m_panel);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(m_panel);
    m_scroll->setObjectName(QStringLiteral("detailsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    outer->addWidget(m_scroll);

    // It has no parent yet; setWidget below reparents it into the scroll area.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    const TextStyle &body = Themes::current().textTheme.bodyMedium;
    QFont burmese = body.font;
    // The Myanmar family comes first, with the app family as the fallback for glyphs it lacks.
    burmese.setFamilies({QString::fromLatin1(Assets::kMyanmarFontFamily), QString::fromLatin1(Assets::kAppFontFamily)});
    QLabel *overviewLabel = paragraph(overview, burmese, body.color, content);
    overviewLabel->setObjectName(QStringLiteral("overviewText"));
    column->addWidget(overviewLabel);
    auto *divider = new QFrame(content);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::background.name()));
    column->addWidget(divider);
    QLabel *directorLabel = paragraph(QStringLiteral("Director : ") + directors, body.font, body.color, content);
    directorLabel->setObjectName(QStringLiteral("directorText"));
    column->addWidget(directorLabel);
    QLabel *tagsLabel = paragraph(QStringLiteral("Tags : ") + tags, body.font, body.color, content);
    tagsLabel->setObjectName(QStringLiteral("tagsText"));
    column->addWidget(tagsLabel);
    // Kept so setTagsWidget can find this line's place in the column.
    m_tags = tagsLabel;
    column->addStretch(1);
    m_scroll->setWidget(content);

    m_animation = new QPropertyAnimation(m_scroll->verticalScrollBar(), "value", this);
    m_animation->setDuration(300);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
}

void DetailsPanel::setTagsWidget(QWidget *tags)
{
    // The new widget goes in at the old one's index, so it stays between the directors line and
    // the stretch. The index is read before the delete, which takes the old line out of the
    // layout.
    auto *column = static_cast<QVBoxLayout *>(m_tags->parentWidget()->layout());
    const int at = column->indexOf(m_tags);
    delete m_tags;
    column->insertWidget(at, tags);
    m_tags = tags;
}

QRect DetailsPanel::panelRect() const
{
    // Example: a width of 1000 gives left 600 and a rect 400 wide that runs to the right edge.
    const int left = qRound(width() * 0.6);
    return QRect(left, 0, width() - left, height());
}

int DetailsPanel::scrollOffset() const
{
    return m_scroll->verticalScrollBar()->value();
}

int DetailsPanel::maximumScroll() const
{
    return m_scroll->verticalScrollBar()->maximum();
}

void DetailsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_panel->setGeometry(panelRect());
}

void DetailsPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor fill = AppColors::darkerGrey;
    fill.setAlphaF(0.98);
    p.fillRect(panelRect(), fill);
}

void DetailsPanel::scrollTo(int offset)
{
    // The target is clamped so no scroll aims past either end. m_target keeps the aim while the
    // animation runs.
    m_target = qBound(0, offset, maximumScroll());
    // Stopping first makes a new press start from the bar's current value rather than let the old
    // run finish.
    m_animation->stop();
    m_animation->setStartValue(scrollOffset());
    m_animation->setEndValue(m_target);
    m_animation->start();
}

void DetailsPanel::keyPressEvent(QKeyEvent *event)
{
    // While an animation runs, steps count from where it is heading, so quick presses add up. Two
    // fast Downs from 0 reach 200 however far the bar has moved.
    const int from = m_animation->state() == QAbstractAnimation::Running ? m_target : scrollOffset();
    switch (event->key()) {
    case Qt::Key_Up:
        scrollTo(from - kStep);
        break;
    case Qt::Key_Down:
        // Example with maximum 250 and m_downStep 90: from 90, 190 fits, so it goes to 180. From
        // 180, 280 does not fit, so it goes straight to 250.
        scrollTo(from + kStep <= maximumScroll() ? from + m_downStep : maximumScroll());
        break;
    case Qt::Key_Left:
        close(ClosedBy::Left);
        break;
    case Qt::Key_Right:
        close(ClosedBy::Right);
        break;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        close(ClosedBy::Escape);
        break;
    default:
        // Other keys stay unaccepted and go to the base class.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DetailsPanel::mousePressEvent(QMouseEvent *event)
{
    // The press is accepted either way, so no press passes through the overlay to its parent.
    event->accept();
    if (!panelRect().contains(event->position().toPoint()))
        close(ClosedBy::ClickOutside);
}

void DetailsPanel::close(ClosedBy by)
{
    // std::exchange empties m_onClose before the call. A further key or press while the owner
    // removes the panel then calls nothing.
    if (Closed closed = std::exchange(m_onClose, nullptr))
        closed(by);
}
