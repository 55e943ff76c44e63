#pragma once

// What sets the genre, tag and collection pages apart, as data: one row per section. The three
// pages are the same ChipPage driven by these rows.

#include "model/category_models.h"
#include "screens/argument_map.h"
#include "screens/gener/chip_section.h"

#include <QList>
#include <QPair>
#include <QString>

#include <array>

class MovieProvider;

// The listing a chip opens.
enum class ChipListing { MoviesByTags, SeriesByTags, MoviesByCollections, SeriesByCollections };

struct ChipSectionSpec
{
    // What an argument of the opened listing takes from the entry.
    enum class Field { Name, Id };

    QString heading;
    const QList<MovieCategory> &(MovieProvider::*entries)() const = nullptr;
    // Appended to the entry's id to make a chip's key.
    QString keySuffix;
    ChipLook look;
    ChipListing opens = ChipListing::MoviesByTags;
    QList<QPair<QString, Field>> arguments;
    // Whether opening the chip makes it the selected chip first: by a click, by Select or Enter.
    bool selectsOnClick = false;
    bool selectsOnActivate = false;

    QString chipKey(const MovieCategory &entry) const;
    // An entry without a name or id passes a null value for it.
    ArgumentMap argumentMap(const MovieCategory &entry) const;
};

struct ChipPageSpec
{
    using Load = void (MovieProvider::*)();

    QString objectName;
    // The movie section first, then the series section.
    std::array<ChipSectionSpec, 2> sections;
    // A line between the two sections.
    bool divider = false;
    // A section whose list is empty is left out (its heading stays).
    bool hideEmptySections = false;
    // Made without waiting for one another, in this order, when the page starts and on refresh.
    QList<Load> loads;
};

namespace ChipPageTable {
ChipPageSpec genre();
ChipPageSpec tags();
ChipPageSpec collections();
} // namespace ChipPageTable
