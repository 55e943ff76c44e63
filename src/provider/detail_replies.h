#pragma once

#include "model/movie_info.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Small pieces both title detail stores need.
namespace DetailReplies {

// Ids go into paths only as whole numbers.
bool isWholeNumber(const QString &id);

// "data" of a suggestions answer: a list of titles; null or anything else fails (DecodeError).
QList<MovieInfo> suggestionsFrom(const QByteArray &body);

} // namespace DetailReplies
