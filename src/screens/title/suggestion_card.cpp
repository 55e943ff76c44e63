/*
 * Configures the catalogue poster card with the title pages' look and sizes it from the window
 * width. look() starts from the movie look and keeps picture and content heights the same in both
 * states. It varies only scale, elevation, fill, border and outline width between rest and
 * selection.
 */
#include "screens/title/suggestion_card.h"

#include "utils/app_colors.h"
#include "utils/widgets/year_text_widget.h"

namespace {

// The picture is w / 7 x 1.25 high; under it the gap, the title and the year.
constexpr qreal kPosterHeight = 1.25 / 7;
// Example for w 900: 1.25 / 7 + 0.05 is about 0.2286, so the content height is round(205.7) = 206.
// setWindowWidth adds 8, giving 214.
constexpr qreal kContentHeight = 1.25 / 7 + 0.05;

} // namespace

PosterCardLook SuggestionCard::look()
{
    PosterCardLook look = PosterCardLooks::movie();
    look.restPosterHeight = look.selectedPosterHeight = kPosterHeight;
    look.restContentHeight = look.selectedContentHeight = kContentHeight;
    look.widen = 0;
    look.restScale = {0.92, 0.92};
    look.selectedScale = {1.0, 1.0};
    look.restElevation = 1;
    look.selectedElevation = 10;
    look.radius = 8;
    look.restFill = AppColors::background;
    QColor selectedFill = AppColors::accent;
    selectedFill.setAlphaF(0.05);
    look.selectedFill = selectedFill;
    QColor hairline = Qt::white;
    hairline.setAlphaF(0.7);
    look.restBorder = hairline;
    look.restBorderWidth = 0;
    look.selectedBorder = AppColors::accent;
    look.selectedBorderWidth = 3;
    look.posterTopCornersOnly = false;
    look.posterRadius = 10;
    // The year keeps its caption colour: the outline alone marks the selection.
    look.selectedYear = YearTextWidget::defaultColor();
    return look;
}

SuggestionCard::SuggestionCard(const MovieInfo &item, QWidget *parent)
    : PosterCardWidget(look(), parent), m_info(item)
{
    setObjectName(QStringLiteral("suggestionCard"));
    setItem(PosterCardItem::from(item));
    // Sized as for a 900-wide window until the page calls setWindowWidth.
    setWindowWidth(900);
}

void SuggestionCard::setWindowWidth(int w)
{
    // Example: w 900 gives a width of 900 / 8 x 1.25 = 140.625.
    setSizes(w, w / 8.0 * 1.25, qRound(w * kContentHeight) + 8);
}
