/*
 * Builds the widgets of the movie page for MovieDetail: the back button wiring, header, category
 * chips, the row of Watch, Reviews and Bookmark buttons, the cast row and the suggestion row, each
 * keyed element tagged with a selectionKey property. Every builder takes a setKey callback, which
 * the element calls on focus or when the pointer enters it. Each builder also takes an action, run
 * on activation by key or by a click released inside the element. highlight walks a root's
 * descendants and lights the one whose key matches the focused element, or else the page's key, in
 * the look of each kind. It stores that key on the root as currentKey, which the action buttons
 * read to redraw when their focus changes.
 */
#include "screens/movie/movie_detail_parts.h"

#include "screens/title/key_selection.h"
#include "screens/title/suggestion_card.h"
#include "screens/title/title_buttons.h"
#include "screens/title/title_header.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/scroll_behavior.h"
#include "utils/theme.h"
#include "utils/widgets/focus_look.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/remote_focus_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace MovieDetailParts {

namespace {

// Set on each keyed element built here and read back by highlight.
const char *const kKeyProperty = "selectionKey";

constexpr char32_t kPlay = 0xF04B;
constexpr char32_t kInfo = 0xF05A;
constexpr char32_t kBookmark = 0xF02E;

// A chip's label; its frame lights up while it is the selection.
class ChipLabel : public QLabel
{
public:
    ChipLabel(const QString &name, QWidget *parent) : QLabel(name, parent)
    {
        setObjectName(QStringLiteral("chip"));
        setTextFormat(Qt::PlainText);
        setFont(Themes::current().textTheme.bodyMedium.font);
        // Starts unlit, which also gives the label its first style sheet.
        setHighlighted(false);
    }

    void setHighlighted(bool on)
    {
        // The border is always 1 px and only its colour changes, transparent when off, so lighting
        // a chip never changes its size.
        setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3;"
                                     " border-radius: 14px; padding: 4px 12px; }")
                          .arg(AppColors::background.name(), Themes::current().textTheme.bodyMedium.color.name(),
                               on ? AppColors::accent.name() : QStringLiteral("transparent")));
    }
};

// A chip's box, which also answers the pointer.
class ChipBox : public RemoteFocusContainer
{
public:
    using RemoteFocusContainer::RemoteFocusContainer;
    std::function<void()> hover;
    std::function<void()> click;

protected:
    void enterEvent(QEnterEvent *event) override
    {
        RemoteFocusContainer::enterEvent(event);
        // Both entering and leaving call hover, which in chip() makes this chip the selection.
        if (hover)
            hover();
    }
    void leaveEvent(QEvent *event) override
    {
        RemoteFocusContainer::leaveEvent(event);
        if (hover)
            hover();
    }
    // Accepting the press makes this widget receive the release; the click counts only when the
    // release falls inside the box, so dragging off cancels it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (click && rect().contains(event->position().toPoint()))
            click();
    }
};

// One member of the cast: the picture with the name under it.
class CastTile : public QWidget
{
public:
    CastTile(const Casts &cast, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("castTile"));
        setCursor(Qt::PointingHandCursor);
        auto *column = new QVBoxLayout(this);
        // Room around the picture for the highlight's frame: the picture paints over its own box.
        column->setContentsMargins(kFrame, kFrame, kFrame, 0);
        column->setSpacing(4);
        m_picture = new ImageView(this);
        m_picture->setFixedSize(100, 100);
        m_picture->setRadius(8);
        m_picture->setFit(ImageView::Fit::Cover);
        m_picture->setPlaceholderColor(Qt::transparent);
        m_picture->setPlaceholderIconVisible(false);
        if (cast.profilePath)
            m_picture->setUrl(*cast.profilePath);
        column->addWidget(m_picture);
        auto *name = new QLabel(cast.name.value_or(QString()), this);
        name->setObjectName(QStringLiteral("castName"));
        name->setTextFormat(Qt::PlainText);
        name->setFixedWidth(100);
        name->setFont(Themes::current().textTheme.bodySmall.font);
        QPalette pal = name->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        name->setPalette(pal);
        column->addWidget(name);
    }

    bool highlighted = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Only the frame is painted here; the picture and name paint themselves.
        if (!highlighted)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::accent, 2));
        p.setBrush(Qt::NoBrush);
        // With kFrame 3, out is 2: the 2 px pen, centred 2 px outside the picture, covers 1 to 3
        // px outside it and stays inside the 3 px margin; a radius of 8 + 2 keeps the frame's
        // corners following the picture's radius of 8.
        const qreal out = kFrame - 1.0;
        p.drawRoundedRect(QRectF(m_picture->geometry()).adjusted(-out, -out, out, out), 8 + out, 8 + out);
    }

private:
    static constexpr int kFrame = 3;

    ImageView *m_picture;
};

// A container that answers the pointer as the page asks: entering selects, a click acts.
class PointerBox : public RemoteFocusContainer
{
public:
    using RemoteFocusContainer::RemoteFocusContainer;
    std::function<void()> entered;
    std::function<void()> clicked;

protected:
    void enterEvent(QEnterEvent *event) override
    {
        RemoteFocusContainer::enterEvent(event);
        // Unlike ChipBox, leaving does nothing here.
        if (entered)
            entered();
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (clicked && rect().contains(event->position().toPoint()))
            clicked();
    }
};

QScrollArea *horizontalRow(const QString &name, int height, QWidget *parent)
{
    auto *row = new QScrollArea(parent);
    row->setObjectName(name);
    row->setFrameShape(QFrame::NoFrame);
    // The row itself never takes the focus, so the keys land on the cards and tiles inside it.
    row->setFocusPolicy(Qt::NoFocus);
    row->setWidgetResizable(true);
    row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->setFixedHeight(height);
    // Both the viewport and the strip inside it are transparent, so the page's backdrop shows
    // through.
    row->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    MyCustomScrollBehavior::apply(row);
    return row;
}

} // namespace

void wireBack(RoundBackButton *back, QWidget *page, SetKey setKey, std::function<void()> close)
{
    // Focus on the back button makes "backbtn" the selection.
    KeySelection::follow(back, QStringLiteral("backbtn"), setKey);
    // Activation by key logs before closing; a pointer click closes without logging.
    QObject::connect(back, &TitleControl::activated, page, [close] {
        qCInfo(lcTavlion).noquote() << "dpadbb";
        close();
    });
    QObject::connect(back, &TitleControl::clicked, page, close);
}

TitleHeader *header(const MovieInfo &movie, int windowWidth, QWidget *parent)
{
    auto *header = new TitleHeader({movie.poster, movie.title, movie.resolution, movie.runtime, movie.year, movie.rating},
                                   parent);
    header->setWindowWidth(windowWidth);
    return header;
}

QWidget *chip(const QString &name, const QString &key, QWidget *parent, ChipActions actions)
{
    // The label is made without a parent and given to the box, which highlight reads back through
    // box->child().
    auto *box = new ChipBox(new ChipLabel(name, nullptr), parent);
    box->setObjectName(QStringLiteral("chipBox"));
    box->setProperty(kKeyProperty, key);
    box->setCursor(Qt::PointingHandCursor);
    // Focus in either direction selects the chip, since the bool is ignored; the pointer entering
    // does the same through hover.
    box->setOnFocus([setKey = actions.setKey, key](bool) { setKey(key); });
    box->setOnActivate(actions.activate);
    box->hover = [setKey = actions.setKey, key] { setKey(key); };
    box->click = actions.activate;
    return box;
}

QWidget *actions(const Actions &a, int w, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("actions"));
    // Example at w = 1280: the row is 640 by 70, Watch is 160 wide, Reviews 176 and Bookmark 224,
    // and the two stretches share the remaining 80 px.
    box->setFixedSize(qRound(w * 0.5), 70);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto button = [&](const ActionButton::Look &look, const QString &key, const QString &name, qreal share,
                            std::function<void()> act) {
        auto *b = new ActionButton(look, box);
        b->setObjectName(name);
        b->setProperty(kKeyProperty, key);
        b->setFixedSize(qRound(w * share), 66);
        KeySelection::follow(b, key, a.setKey);
        QObject::connect(b, &TitleControl::activated, box, act);
        // A click selects the button before acting, so the highlight moves with the pointer;
        // activation by key only acts.
        QObject::connect(b, &TitleControl::clicked, box, [setKey = a.setKey, key, act] {
            setKey(key);
            act();
        });
        // The Watch button is drawn highlighted while it holds the focus as well.
        QObject::connect(b, &TitleControl::focusChanged, box, [b] {
            // Climbs to the first ancestor that carries currentKey, which highlight sets on the
            // page body, and redraws from there, so the focused button lights up even when no key
            // event followed the focus move.
            for (QWidget *root = b->parentWidget(); root; root = root->parentWidget()) {
                if (root->property("currentKey").isValid()) {
                    highlight(root, root->property("currentKey").toString());
                    return;
                }
            }
        });
        return b;
    };
    if (a.watch) {
        row->addWidget(button({kPlay, 14, 20, QStringLiteral("Watch")}, QStringLiteral("watch"),
                              QStringLiteral("watchButton"), 0.125, a.onWatch));
    } else {
        // Without Watch, a gap of the same width keeps Reviews and Bookmark where they would
        // otherwise be.
        row->addSpacing(qRound(w * 0.125));
    }
    row->addStretch(1);
    row->addWidget(button({kInfo, 14, 20, QStringLiteral("Reviews")}, QStringLiteral("review_detail"),
                          QStringLiteral("reviewsButton"), 0.1375, a.onReviews));
    row->addStretch(1);
    ActionButton *bookmark = button({kBookmark, 20, 16, QStringLiteral("Bookmark"), 2, 8}, QStringLiteral("bookmark"),
                                    QStringLiteral("bookmarkButton"), 0.175, a.onBookmark);
    // The icon is red when the movie is bookmarked and white otherwise.
    bookmark->setIconColor(a.bookmarked ? QColor(0xF9, 0x00, 0x00) : QColor(Qt::white));
    row->addWidget(bookmark);
    // Left and Right move between the three buttons in this order.
    if (QWidget *watch = box->findChild<QWidget *>(QStringLiteral("watchButton")))
        QWidget::setTabOrder(watch, box->findChild<QWidget *>(QStringLiteral("reviewsButton")));
    // Reviews always leads to Bookmark; the link from Watch is made only when Watch exists.
    QWidget::setTabOrder(box->findChild<QWidget *>(QStringLiteral("reviewsButton")), bookmark);
    return box;
}

QWidget *casts(const RecordList<Casts> &casts, QWidget *parent, SetKey setKey, std::function<void(const QString &)> open)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("castsSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(heading(QStringLiteral("Casts"), section));
    QScrollArea *row = horizontalRow(QStringLiteral("castsRow"), 130 + 16, section);
    row->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *strip = new QWidget;
    auto *tiles = new QHBoxLayout(strip);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(12);
    for (int i = 0; i < casts.size(); ++i) {
        // Keys go by position ("cast:0", "cast:1" and so on), so another movie's cast reuses them,
        // and a rebuild puts the focus back at the same place in the row.
        const QString key = QStringLiteral("cast:") + QString::number(i);
        const QString name = casts.at(i).name.value_or(QString());
        auto *box = new PointerBox(new CastTile(casts.at(i), nullptr), strip);
        box->setObjectName(QStringLiteral("castBox"));
        box->setProperty(kKeyProperty, key);
        box->setOnFocus([setKey, key](bool) { setKey(key); });
        // Opening passes the cast member's name, not an id.
        box->setOnActivate([open, name] { open(name); });
        box->entered = [setKey, key] { setKey(key); };
        box->clicked = [open, name] { open(name); };
        tiles->addWidget(box, 0, Qt::AlignTop);
    }
    tiles->addStretch(1);
    row->setWidget(strip);
    column->addWidget(row);
    return section;
}

QWidget *suggestions(const QList<MovieInfo> &movies, int w, QWidget *parent, SetKey setKey,
                     std::function<void(qint64)> load)
{
    // With no suggestions, a 20 px empty widget takes the row's place, and it holds no keyed
    // element.
    if (movies.isEmpty()) {
        auto *gap = new QWidget(parent);
        gap->setObjectName(QStringLiteral("noSuggestions"));
        gap->setFixedHeight(20);
        return gap;
    }
    // The height is w / 7 × 1.8: a width of 1400 gives 360.
    QScrollArea *row = horizontalRow(QStringLiteral("suggestionRow"), qRound(w / 7.0 * 1.8), parent);
    row->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *strip = new QWidget;
    auto *cards = new QHBoxLayout(strip);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(0);
    for (const MovieInfo &movie : movies) {
        // A movie without an id gets the key "sug", and activating it does nothing, since act
        // loads only a present id.
        const QString key = (movie.id ? QString::number(*movie.id) : QString()) + QStringLiteral("sug");
        auto *card = new SuggestionCard(movie, nullptr);
        card->setWindowWidth(w);
        auto *box = new PointerBox(card, strip);
        box->setObjectName(QStringLiteral("suggestionBox"));
        box->setProperty(kKeyProperty, key);
        const std::optional<qint64> id = movie.id;
        const auto act = [load, id] {
            if (id)
                load(*id);
        };
        box->setOnFocus([setKey, key](bool) { setKey(key); });
        box->setOnActivate(act);
        // The box answers the pointer for the whole card.
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->entered = [setKey, key] { setKey(key); };
        box->clicked = act;
        cards->addWidget(box, 0, Qt::AlignTop);
    }
    cards->addStretch(1);
    row->setWidget(strip);
    return row;
}

QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    QColor c = AppColors::background;
    c.setAlphaF(0.6);
    // HexArgb keeps the 60% alpha in the colour text, which the default name() would drop.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(c.name(QColor::HexArgb)));
    return line;
}

QWidget *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Themes::current().textTheme.bodyMedium.font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Themes::current().textTheme.bodyMedium.color);
    label->setPalette(pal);
    label->setContentsMargins(0, 4, 0, 4);
    return label;
}

void highlight(QWidget *root, const QString &key)
{
    // Stored on the root so the action buttons' focusChanged handler can find both the root and
    // the key again.
    root->setProperty("currentKey", key);
    // One element is drawn highlighted: the one that holds the focus when one of them does (the
    // page's key can lag behind a focus move that no key event followed), else the page's key.
    const QString focused = KeySelection::focusedKey(root);
    // Example: with the page key at "watch" and the focus on Bookmark, only Bookmark is lit.
    const QString shown = focused.isEmpty() ? key : focused;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const QVariant own = w->property(kKeyProperty);
        // Widgets without the key property are skipped; each keyed one is set on or off, so the
        // previous highlight is cleared in the same walk.
        if (!own.isValid())
            continue;
        const bool on = own.toString() == shown;
        // Buttons light themselves; the pointer boxes get the focus look and pass the state on to
        // what they hold.
        if (auto *control = qobject_cast<TitleControl *>(w)) {
            control->setHighlighted(on);
        } else if (auto *box = qobject_cast<RemoteFocusContainer *>(w)) {
            FocusLook::set(box, on);
            // ChipLabel and CastTile declare no Q_OBJECT, so dynamic_cast tells them apart.
            if (auto *chipLabel = dynamic_cast<ChipLabel *>(box->child()))
                chipLabel->setHighlighted(on);
            else if (auto *tile = dynamic_cast<CastTile *>(box->child())) {
                tile->highlighted = on;
                tile->update();
            } else if (auto *card = qobject_cast<SuggestionCard *>(box->child()))
                card->setSelected(on);
        }
    }
}

} // namespace MovieDetailParts
