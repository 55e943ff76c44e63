#pragma once

#include <QMap>
#include <QString>

#include <optional>

// The arguments of a listing page: text keys ("tag", "title", "category", "keyword") to texts.
// A key may be present with no value, as when a deep link lacks it.
using ArgumentMap = QMap<QString, std::optional<QString>>;
