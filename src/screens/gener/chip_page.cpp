#include "screens/gener/chip_page.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/focus_handover.h"
#include "screens/gener/chip_section.h"
#include "screens/gener/movies_by_collections.h"
#include "screens/gener/movies_by_tags.h"
#include "screens/gener/series_by_collections.h"
#include "screens/gener/series_by_tags.h"
#include "utils/app_colors.h"
#include "utils/scroll_behavior.h"
#include "utils/theme.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/pull_to_refresh.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTopInset = 8;
constexpr int kSideInset = 10;
// Room kept around a chip scrolled into view.
constexpr int kScrollMargin = 12;

// What a chip shows and opens: a list that differs in nothing of these needs no new chips.
bool sameEntries(const QList<MovieCategory> &a, const QList<MovieCategory> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).id != b.at(i).id || a.at(i).name != b.at(i).name)
            return false;
    }
    return true;
}

QWidget *makeListing(ChipListing listing, AppStores &stores, ArgumentMap arguments)
{
    switch (listing) {
    case ChipListing::MoviesByTags: return new MoviesByTags(stores, std::move(arguments));
    case ChipListing::SeriesByTags: return new SeriesByTags(stores, std::move(arguments));
    case ChipListing::MoviesByCollections: return new MoviesByCollections(stores, std::move(arguments));
    case ChipListing::SeriesByCollections: return new SeriesByCollections(stores, std::move(arguments));
    }
    return nullptr;
}

QLabel *headingLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(Themes::current().textTheme.titleMedium.font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    label->setContentsMargins(kSideInset, 12, kSideInset, 8);
    return label;
}

} // namespace

ChipPage::ChipPage(AppStores &stores, ChipPageSpec spec, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_movies(stores.get<MovieProvider>())
    , m_spec(std::move(spec))
{
    setObjectName(m_spec.objectName);
    // The page holds the keyboard itself while it has no chip to give it to (Select on the side
    // menu before the first list arrives), so the keyboard is never left with nothing.
    setFocusPolicy(Qt::TabFocus);
    buildFrame();

    connect(&m_movies, &Store::changed, this, &ChipPage::syncSections);
    new ControlPageFocus(this, stores.get<AppProvider>(), ControlPageFocus::Follows::FocusEnter,
                         [this] { return handOverTarget(); });

    // What an earlier visit loaded shows at once; the loads go out once the page is in place,
    // so nothing they cause can come up beneath it.
    syncSections();
    QTimer::singleShot(0, this, &ChipPage::load);
}

ChipPage::~ChipPage() = default;

int ChipPage::columnCount(int windowWidth)
{
    return qMax(kMinColumns, windowWidth / kColumnWidth);
}

void ChipPage::buildFrame()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, kTopInset, 0, 0);
    column->setSpacing(0);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("chipList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("chipContent"));
    m_content->setAutoFillBackground(false);

    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(kSideInset, 0, kSideInset, kSideInset);
    content->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && m_spec.divider) {
            m_divider = new QFrame(m_content);
            m_divider->setObjectName(QStringLiteral("sectionDivider"));
            m_divider->setFrameShape(QFrame::HLine);
            m_divider->setFixedHeight(1);
            m_divider->setStyleSheet(QStringLiteral("background: %1; border: none;")
                                         .arg(AppColors::darkGrey.name()));
            content->addSpacing(12);
            content->addWidget(m_divider);
        }
        m_headings[size_t(i)] = headingLabel(m_spec.sections[size_t(i)].heading, m_content);
        m_headings[size_t(i)]->setObjectName(i == 0 ? QStringLiteral("moviesHeading")
                                                    : QStringLiteral("seriesHeading"));
        content->addWidget(m_headings[size_t(i)]);
        auto *section = new ChipSection(m_spec.sections[size_t(i)].look, m_content);
        section->setObjectName(i == 0 ? QStringLiteral("movieChips") : QStringLiteral("seriesChips"));
        m_sections[size_t(i)] = section;
        content->addWidget(section);
    }
    content->addStretch(1);

    m_scroll->setWidget(m_content);
    m_scroll->viewport()->installEventFilter(this);
    column->addWidget(m_scroll, 1);
    MyCustomScrollBehavior::apply(m_scroll);
    m_pull = new PullToRefresh(m_scroll, [this] { load(); });
}

ChipSection *ChipPage::section(int index) const
{
    return index >= 0 && index < 2 ? m_sections[size_t(index)] : nullptr;
}

QLabel *ChipPage::heading(int index) const
{
    return index >= 0 && index < 2 ? m_headings[size_t(index)] : nullptr;
}

ChipWidget *ChipPage::chip(const QString &key) const
{
    for (ChipSection *section : m_sections) {
        for (ChipWidget *c : section->chips()) {
            if (c->key() == key)
                return c;
        }
    }
    return nullptr;
}

ChipWidget *ChipPage::firstMovieChip() const
{
    const QList<ChipWidget *> &chips = m_sections[0]->chips();
    return chips.isEmpty() ? nullptr : chips.first();
}

void ChipPage::load()
{
    for (const ChipPageSpec::Load call : std::as_const(m_spec.loads))
        (m_movies.*call)();
}

void ChipPage::syncSections()
{
    for (int i = 0; i < 2; ++i) {
        const ChipSectionSpec &spec = m_spec.sections[size_t(i)];
        const QList<MovieCategory> &entries = (m_movies.*spec.entries)();
        if (m_built[size_t(i)] && sameEntries(entries, m_shown[size_t(i)]))
            continue;
        rebuildSection(i, entries);
    }
}

void ChipPage::rebuildSection(int index, const QList<MovieCategory> &entries)
{
    ChipSection *section = m_sections[size_t(index)];
    // The chip that holds the focus is about to go: the page keeps the keyboard meanwhile and
    // hands it to the new chip of the same key.
    QWidget *focus = window() ? window()->focusWidget() : nullptr;
    auto *focusedChip = qobject_cast<ChipWidget *>(focus);
    const bool focusInside = focusedChip && section->isAncestorOf(focusedChip);
    const QString focusedKey = focusInside ? focusedChip->key() : QString();
    const QString selection = m_selectionKey;

    m_rebuilding = true;
    if (focusInside)
        setFocus(Qt::OtherFocusReason);

    QList<ChipWidget *> chips;
    chips.reserve(entries.size());
    for (const MovieCategory &entry : entries)
        chips.append(makeChip(index, entry));
    section->setChips(chips);
    section->setColumns(m_columns);
    section->setVisible(!(m_spec.hideEmptySections && entries.isEmpty()));
    m_shown[size_t(index)] = entries;
    m_built[size_t(index)] = true;

    if (focusInside) {
        ChipWidget *again = chip(focusedKey);
        if (!again && !chips.isEmpty())
            again = chips.first();
        if (again)
            again->setFocus(Qt::OtherFocusReason);
    }
    m_rebuilding = false;
    setSelectionKey(selection);
    resizeContent();

    if (index == 0 && !chips.isEmpty())
        offerFocusToFirstChip();
}

ChipWidget *ChipPage::makeChip(int section, const MovieCategory &entry)
{
    const ChipSectionSpec &spec = m_spec.sections[size_t(section)];
    auto *chip = new ChipWidget(entry, spec.chipKey(entry), spec.look);
    chip->setHighlighted(chip->key() == m_selectionKey);
    const QPointer<ChipWidget> self(chip);
    chip->setOnActivate([this, self, section] {
        if (self)
            open(self, section, false);
    });
    // A key released on the chip (the end of the arrow key that brought the focus here).
    chip->setOnFocus([this, self](bool) {
        if (self)
            setSelectionKey(self->key());
    });
    chip->onHover = [this, self] {
        if (self)
            setSelectionKey(self->key());
    };
    chip->onClick = [this, self, section] {
        if (self)
            open(self, section, true);
    };
    chip->onFocusChanged = [this, self, section](bool gained) {
        if (self)
            chipFocusChanged(self, section, gained);
    };
    return chip;
}

void ChipPage::setSelectionKey(const QString &key)
{
    m_selectionKey = key;
    for (ChipSection *section : m_sections) {
        for (ChipWidget *c : section->chips())
            c->setHighlighted(c->key() == m_selectionKey);
    }
}

void ChipPage::chipFocusChanged(ChipWidget *chip, int section, bool gained)
{
    if (m_rebuilding)
        return;
    // The highlight is where the focus is: a chip that takes the focus (an arrow, a page
    // closed above this one, the menu handing over) is drawn highlighted at once, and nothing
    // stays highlighted when the focus leaves for the side menu.
    if (gained) {
        setSelectionKey(chip->key());
        m_scroll->ensureWidgetVisible(chip, kScrollMargin, kScrollMargin);
        return;
    }
    QWidget *now = QApplication::focusWidget();
    const Navigator *navigator = Navigator::of(this);
    const bool beside = navigator && navigator->top() == navigator->entryOf(this);
    if (now && now->window() == window() && !isAncestorOf(now) && isVisible() && beside)
        setSelectionKey(QString());
    else if (!beside && section == 0 && chip == firstMovieChip())
        // The first movie chip is the page's own focus element: left for a page above, it is
        // the selection when the member comes back.
        setSelectionKey(chip->key());
}

void ChipPage::open(ChipWidget *chip, int section, bool byClick)
{
    const ChipSectionSpec &spec = m_spec.sections[size_t(section)];
    if (byClick ? spec.selectsOnClick : spec.selectsOnActivate)
        setSelectionKey(chip->key());
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    m_openedKey = chip->key();
    QWidget *listing = makeListing(spec.opens, m_stores, spec.argumentMap(chip->entry()));
    if (!listing)
        return;
    const QPointer<ChipPage> self(this);
    navigator->push(listing, [self] {
        if (self)
            self->listingClosed();
    });
}

void ChipPage::listingClosed()
{
    if (m_openedKey.isEmpty())
        return;
    setSelectionKey(m_openedKey);
    // After the navigator has put the focus back where it was: the chip may have been rebuilt
    // while the listing was open.
    const QPointer<ChipPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        ChipWidget *opened = self->chip(self->m_openedKey);
        if (opened && opened->isVisible() && !opened->hasFocus())
            opened->setFocus(Qt::OtherFocusReason);
    });
}

void ChipPage::offerFocusToFirstChip()
{
    const QPointer<ChipPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible())
            return;
        ChipWidget *first = self->firstMovieChip();
        QWidget *top = self->window();
        QWidget *current = top ? top->focusWidget() : nullptr;
        // Only when nothing else holds the keyboard: the side menu keeps it while the user
        // moves through the entries.
        if (first && (!current || current == self))
            first->setFocus(Qt::OtherFocusReason);
    });
}

QWidget *ChipPage::handOverTarget()
{
    if (ChipWidget *first = firstMovieChip())
        return first;
    // No movie chip yet: the page keeps the keyboard until the first one is built.
    return this;
}

void ChipPage::keyPressEvent(QKeyEvent *event)
{
    // Only while the page holds the keyboard itself, waiting for chips: an arrow into the page
    // reaches the first chip there is; Left goes on to the side menu.
    DirectionalFocus::Direction direction;
    if (hasFocus() && DirectionalFocus::directionOf(event, &direction)
        && direction != DirectionalFocus::Direction::Left) {
        ChipWidget *first = firstMovieChip();
        if (!first && !m_sections[1]->chips().isEmpty())
            first = m_sections[1]->chips().first();
        if (first) {
            first->setFocus(Qt::OtherFocusReason);
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void ChipPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchWindow();
    updateColumns();
    resizeContent();
}

void ChipPage::watchWindow()
{
    QWidget *top = window();
    if (top == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = top;
    if (top && top != this)
        top->installEventFilter(this);
}

void ChipPage::updateColumns()
{
    QWidget *top = window();
    const int columns = columnCount(top ? top->width() : width());
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (ChipSection *section : m_sections)
        section->setColumns(m_columns);
    resizeContent();
}

void ChipPage::resizeContent()
{
    const int w = m_scroll->viewport()->width();
    if (w <= 0)
        return;
    QLayout *layout = m_content->layout();
    int h = layout->totalHeightForWidth(w);
    // With both sections left out nothing depends on the width.
    if (h < 0)
        h = layout->totalSizeHint().height();
    m_content->resize(w, qMax(h, 0));
}

bool ChipPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_scroll->viewport())
            resizeContent();
        else if (watched == m_watchedWindow)
            updateColumns();
    }
    return QWidget::eventFilter(watched, event);
}
