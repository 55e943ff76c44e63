/*
 * Shared building steps of the movie and series pages. A page is styled with dress() or
 * dressWithColumn(), gets its body from frame(), fills the returned column, and closes it with
 * finish(). On a rebuild, discardBody() runs before the new frame is built, and restoreScrolls()
 * runs after, with the offsets that discardBody() returned. pushAbove() opens another page over
 * this one.
 */
#include "screens/title/title_page.h"

#include "routes/navigator.h"
#include "screens/movie/movie_detail_parts.h"
#include "screens/title/blurred_backdrop.h"
#include "screens/title/key_selection.h"
#include "screens/title/title_buttons.h"
#include "screens/title/title_style.h"
#include "utils/widgets/directional_focus.h"

#include <QApplication>
#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace TitlePage {

void dress(QWidget *page, const QColor &background)
{
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, background);
    page->setPalette(pal);
    // The scroll-bar style is set on the page, so it reaches every scroll area inside it.
    page->setStyleSheet(TitleStyle::scrollBars());
    DirectionalFocus::install(page);
}

void dressWithColumn(QWidget *page, const QColor &background)
{
    dress(page, background);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
}

Frame frame(QWidget *page, const QColor &fill, const QString &poster, const MovieDetailParts::SetKey &setKey,
            const std::function<void()> &close)
{
    Frame f;
    f.body = new QWidget(page);
    f.body->setObjectName(QStringLiteral("content"));
    auto *grid = new QGridLayout(f.body);
    grid->setContentsMargins(0, 0, 0, 0);
    // The backdrop and the scroll share grid cell (0, 0). The scroll, created later, lies above
    // the backdrop and covers the same area.
    f.backdrop = new BlurredBackdrop(f.body);
    f.backdrop->setObjectName(QStringLiteral("backdrop"));
    f.backdrop->setFill(fill);
    f.backdrop->setShade(true);
    f.backdrop->setUrl(poster);
    grid->addWidget(f.backdrop, 0, 0);

    f.scroll = new QScrollArea(f.body);
    f.scroll->setObjectName(QStringLiteral("pageScroll"));
    f.scroll->setFrameShape(QFrame::NoFrame);
    f.scroll->setWidgetResizable(true);
    f.scroll->setFocusPolicy(Qt::NoFocus);
    f.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area and its contents are transparent, so the backdrop shows through the column.
    f.scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    grid->addWidget(f.scroll, 0, 0);

    // The content has no parent yet; finish() hands it to the scroll with setWidget().
    f.content = new QWidget;
    f.column = new QVBoxLayout(f.content);
    // The top margin is 3% of the page's height when the frame is built. Example: a page 720 high
    // gives 22.
    f.column->setContentsMargins(24, qRound(page->height() * 0.03), 24, 24);
    f.column->setSpacing(0);
    f.back = new RoundBackButton(RoundBackButton::Look::FillsWhenHighlighted, f.content);
    f.back->setProperty(KeySelection::kProperty, QStringLiteral("backbtn"));
    MovieDetailParts::wireBack(f.back, page, setKey, close);
    f.column->addWidget(f.back, 0, Qt::AlignLeft);
    return f;
}

QHash<QString, int> discardBody(QWidget *&body)
{
    QHash<QString, int> rowScrolls;
    if (!body)
        return rowScrolls;
    // Offsets are keyed by object name, so rows in the new body with the same names get them back.
    // Rows that share a name keep the last offset found.
    for (QScrollArea *row : body->findChildren<QScrollArea *>())
        rowScrolls.insert(row->objectName(), row->horizontalScrollBar()->value());
    // Hiding and unparenting take the old body out of the page at once; deleteLater() leaves the
    // actual deletion to the event loop.
    body->hide();
    body->setParent(nullptr);
    body->deleteLater();
    body = nullptr;
    return rowScrolls;
}

void restoreScrolls(QWidget *page, QScrollArea *scroll, int pageScroll, const QHash<QString, int> &rowScrolls)
{
    const QPointer<QScrollArea> target = scroll;
    // A zero-delay timer runs after the pending layout, when the new body's scroll ranges exist;
    // values set earlier could be clamped to the old ranges. The QPointer guard skips the work if
    // the scroll is gone.
    QTimer::singleShot(0, page, [target, pageScroll, rowScrolls] {
        if (!target)
            return;
        target->verticalScrollBar()->setValue(pageScroll);
        // A row whose name was not saved goes back to 0, the default of value().
        for (QScrollArea *row : target->findChildren<QScrollArea *>())
            row->horizontalScrollBar()->setValue(rowScrolls.value(row->objectName()));
        // The element that holds the focus now may stand elsewhere than the one that had it (a
        // suggestion row of another title, a taller header): it is brought into view.
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !target->isAncestorOf(focus))
            return;
        // Walking up from the focus widget, each enclosing scroll area is asked to show it with
        // 24-pixel margins, inner rows first. The walk stops at the page scroll.
        for (QWidget *w = focus->parentWidget(); w; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(w))
                area->ensureWidgetVisible(focus, 24, 24);
            if (w == target)
                break;
        }
    });
}

void finish(const Frame &frame, QWidget *suggestions)
{
    frame.column->addWidget(MovieDetailParts::divider(frame.content));
    frame.column->addSpacing(8);
    frame.column->addWidget(MovieDetailParts::heading(QStringLiteral("You may also like"), frame.content));
    frame.column->addWidget(suggestions);
    frame.column->addStretch(1);
    frame.scroll->setWidget(frame.content);
}

void pushAbove(QWidget *page, const std::function<QWidget *()> &make, const std::function<void()> &whenBack)
{
    Navigator *navigator = Navigator::of(page);
    if (!navigator)
        return;
    const QPointer<QWidget> self(page);
    // make() runs only when a navigator exists. The QPointer guard lets the callback skip whenBack
    // once the page has been deleted.
    navigator->push(make(), [self, whenBack] {
        if (self)
            whenBack();
    });
}

} // namespace TitlePage
