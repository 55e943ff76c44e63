/*
 * Builds the stream-link chooser for one movie. A left panel holds a back button and the movie
 * header; a right panel holds an optional premium notice, the list of link rows and a hidden
 * failure message. Selection changes from the back button and the rows all go through setKey,
 * which stores the key and calls refresh. refresh also runs on every resize and redraws the
 * highlight, the header width and the notice that depends on the stores. Choosing a row hands its
 * link to StreamLinks::play, and the message is shown only when that returns false.
 */
#include "screens/movie/video_stream_link_select.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "provider/mov_details_provider.h"
#include "routes/navigator.h"
#include "screens/title/blurred_backdrop.h"
#include "screens/title/chooser_panels.h"
#include "screens/title/title_style.h"
#include "screens/title/flow_layout.h"
#include "screens/title/key_selection.h"
#include "screens/title/link_row_list.h"
#include "screens/title/stream_links.h"
#include "screens/title/title_buttons.h"
#include "screens/title/title_header.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/theme.h"
#include "utils/widgets/directional_focus.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

VideoStreamLinkSelect::VideoStreamLinkSelect(AppStores &stores, MovieInfo movieInfo, QWidget *parent)
    : QWidget(parent), m_stores(stores), m_movieInfo(std::move(movieInfo))
{
    setObjectName(QStringLiteral("VideoStreamLinkSelect"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);
    setStyleSheet(TitleStyle::scrollBars());
    DirectionalFocus::install(this);

    const ChooserFrame frame = chooserFrame(this);
    frame.backdrop->setUrl(m_movieInfo.poster.value_or(QString()));
    QWidget *panels = frame.panels;
    QHBoxLayout *row = frame.row;

    m_left = new ShadedPanel(panels);
    m_left->setObjectName(QStringLiteral("leftPanel"));
    auto *leftColumn = new QVBoxLayout(m_left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    m_back = new RoundBackButton(RoundBackButton::Look::KeepsColours, m_left);
    // A key event on the back button selects it, and so does any focusChanged signal from it, so
    // the highlight follows both keys and focus moves.
    KeySelection::follow(m_back, QStringLiteral("backbtn"), [this](const QString &key) { setKey(key); });
    connect(m_back, &TitleControl::focusChanged, this, [this] { setKey(QStringLiteral("backbtn")); });
    // Activation logs the line before closing; a plain click closes without the log.
    connect(m_back, &TitleControl::activated, this, [this] {
        qCInfo(lcTavlion).noquote() << "dpadbb";
        closePage();
    });
    connect(m_back, &TitleControl::clicked, this, &VideoStreamLinkSelect::closePage);
    auto *backRow = new QHBoxLayout;
    backRow->setContentsMargins(10, 10, 10, 10);
    backRow->addWidget(m_back);
    backRow->addStretch(1);
    leftColumn->addLayout(backRow);
    auto *header = new TitleHeader({m_movieInfo.poster, m_movieInfo.title, m_movieInfo.resolution,
                                    m_movieInfo.runtime, m_movieInfo.year, m_movieInfo.rating},
                                   m_left);
    // A movie without categories gives an empty list, so no chips are added.
    for (const Categories &category : m_movieInfo.categories.value_or(RecordList<Categories>()))
        header->chips()->addWidget(TitleHeader::plainChip(category.name.value_or(QString()), header));
    // Kept as a plain QWidget pointer; refresh casts it back to TitleHeader to pass the width.
    m_header = header;
    auto *headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(16, 16, 16, 16);
    headerBox->addWidget(header);
    leftColumn->addLayout(headerBox);
    leftColumn->addStretch(1);
    // Stretch 3 here against 2 for the right panel gives the left panel three fifths of the row's
    // width.
    row->addWidget(m_left, 3);

    m_right = new DarkPanel(panels);
    m_right->setObjectName(QStringLiteral("rightPanel"));
    auto *rightColumn = new QVBoxLayout(m_right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(8);
    rightColumn->addStretch(1);
    // Starts empty; refresh fills it and shows it only when premium has expired.
    m_notice = chooserNotice(QString(), m_right);
    m_notice->setObjectName(QStringLiteral("premiumNotice"));
    m_notice->setContentsMargins(16, 16, 16, 16);
    rightColumn->addWidget(m_notice);
    m_rows = new LinkRowList(m_movieInfo.movieStreamingLinks.value_or(RecordList<MovieStreamingLinks>()), m_right);
    // Row keys are the row index as text, the same form m_key starts with ("0"), so row 0 is
    // highlighted before any key is pressed.
    connect(m_rows, &LinkRowList::rowKeyed, this, [this](int i) { setKey(QString::number(i)); });
    connect(m_rows, &LinkRowList::rowChosen, this, &VideoStreamLinkSelect::choose);
    rightColumn->addWidget(m_rows);
    m_message = chooserNotice(QString(), m_right);
    m_message->setObjectName(QStringLiteral("linkMessage"));
    m_message->setContentsMargins(16, 0, 16, 0);
    m_message->hide();
    rightColumn->addWidget(m_message);
    rightColumn->addStretch(1);
    row->addWidget(m_right, 2);

    // With no links the back button takes the default focus instead of a row.
    Navigator::setDefaultFocus(this, m_rows->rows().isEmpty() ? static_cast<QWidget *>(m_back) : m_rows->rows().first());
    refresh();
}

void VideoStreamLinkSelect::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs once: the flag stops later shows from pulling focus back to row 0, and with no rows
    // there is nothing to focus.
    if (m_focusedFirstRow || m_rows->rows().isEmpty())
        return;
    // The first row asks for the focus when it is first shown.
    m_focusedFirstRow = true;
    m_rows->rows().first()->setFocus(Qt::OtherFocusReason);
    const QPointer<QWidget> first = m_rows->rows().first();
    // Tried again on the next event-loop turn. The row reclaims focus only if nothing has it, if
    // it lies outside this window, or if the window itself holds it; the QPointer skips the retry
    // if the row is gone.
    QTimer::singleShot(0, this, [first] {
        QWidget *focus = QApplication::focusWidget();
        if (first && (!focus || !first->window()->isAncestorOf(focus) || focus == first->window()))
            first->setFocus(Qt::OtherFocusReason);
    });
}

void VideoStreamLinkSelect::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void VideoStreamLinkSelect::setKey(const QString &key)
{
    m_key = key;
    refresh();
}

void VideoStreamLinkSelect::refresh()
{
    const int w = width();
    static_cast<TitleHeader *>(m_header)->setWindowWidth(w);
    m_back->setHighlighted(m_key == QLatin1String("backbtn"));
    m_rows->setSelectionKey(m_key);
    // The stores are read when drawing, not followed: a change shows with the next key or click.
    const std::optional<MovieDetailModel> &detail = m_stores.get<MovDetailsProvider>().movieDetail();
    // No loaded detail counts as not expired, which hides the notice.
    const bool expired = detail && detail->premiumExpired.value_or(false);
    m_notice->setVisible(expired);
    if (expired) {
        m_notice->setText(m_stores.get<AppProvider>().subscriptionMessage());
        QFont font = Themes::current().textTheme.displaySmall.font;
        // The font scales with width: at 1920 px, 1920 × 0.011 = 21.12 rounds to 21 px; qMax keeps
        // it at least 1 px.
        font.setPixelSize(qMax(1, qRound(w * 0.011)));
        m_notice->setFont(font);
    }
    m_message->setFont(Themes::current().textTheme.bodyMedium.font);
    // The rows get the height left after the visible notice and 80 px, never under 60; at a height
    // of 720 with no notice that is 640.
    m_rows->setMaximumHeight(qMax(60, height() - (expired ? m_notice->sizeHint().height() : 0) - 80));
}

void VideoStreamLinkSelect::choose(int index)
{
    const RecordList<MovieStreamingLinks> links = m_movieInfo.movieStreamingLinks.value_or(RecordList<MovieStreamingLinks>());
    // The list is read again from m_movieInfo, and indices outside it are ignored.
    if (index < 0 || index >= links.size())
        return;
    // The chosen row becomes the selection even when playing fails.
    setKey(QString::number(index));
    // A successful play hides any earlier failure message; otherwise the message is set and shown,
    // and the page stays open.
    if (StreamLinks::play(m_stores, this, links.at(index), QStringLiteral("movies"))) {
        m_message->hide();
        return;
    }
    m_message->setText(StreamLinks::cannotPlayText());
    m_message->show();
}

void VideoStreamLinkSelect::keyPressEvent(QKeyEvent *event)
{
    // Escape and the Back key both close the page; other keys get QWidget's default handling.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        closePage();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VideoStreamLinkSelect::closePage()
{
    // Without an enclosing Navigator nothing happens.
    if (Navigator *navigator = Navigator::of(this))
        navigator->back();
}
